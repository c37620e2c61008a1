/*
 * Turns a handler's description of a reply into bytes on a loopback socket, including replies that
 * are late, cut short or broken off. A connection passes from the accept thread to its own worker,
 * which reads the request head, records the path, asks the handler for a Reply and acts it out.
 * The static Reply builders only fill in that description and touch no socket. The worker list and
 * the recorded paths share one mutex, while an atomic stop flag, checked between short waits, lets
 * the destructor end the threads.
 */
#include "LoopbackServer.h"

#include "SignedList.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

LoopbackServer::Reply LoopbackServer::Reply::json (const juce::String& text, int statusCode)
{
    Reply r;
    r.status = statusCode;
    // getNumBytesAsUTF8 leaves out the terminating null, so the body and its Content-Length cover
    // the text alone.
    r.body.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return r;
}

LoopbackServer::Reply LoopbackServer::Reply::signedList (const juce::String& json)
{
    Reply r;
    r.contentType = "application/octet-stream";
    r.body = signedlist::signedList (json);
    return r;
}

LoopbackServer::Reply LoopbackServer::Reply::html (const juce::String& text, int statusCode)
{
    auto r = json (text, statusCode);
    r.contentType = "text/html";
    return r;
}

LoopbackServer::Reply LoopbackServer::Reply::redirect (const juce::String& location)
{
    Reply r;
    r.status = 302;
    r.contentType = "text/plain";
    r.headers.set ("Location", location);
    return r;
}

LoopbackServer::Reply LoopbackServer::Reply::ofKind (Kind k)
{
    Reply r;
    r.kind = k;
    return r;
}

LoopbackServer::Reply LoopbackServer::Reply::fromFolder (const juce::File& root, const juce::String& path)
{
    // The query goes before the escapes are decoded, so an escaped question mark stays part of the
    // file name. "/a%20b/x.json?v=1" becomes "a b/x.json"; the leading slash is dropped because
    // getChildFile would take it for an absolute path.
    const auto relative = juce::URL::removeEscapeChars (path.upToFirstOccurrenceOf ("?", false, false)).substring (1);
    const auto file = root.getChildFile (relative);

    // Stamped anew on every request, so a folder changed or published again within the second is
    // always newer to the hub than what it served before.
    if (file.getFileName() == "manifest.json.signed" && !relative.contains ("..") && file.isAChildOf (root))
        if (const auto plain = file.getSiblingFile ("manifest.json"); plain.existsAsFile())
            return signedList (plain.loadFileAsString());

    // Tested on the decoded path, so dots written as escapes are caught too. A request for "/"
    // names the root folder itself, which is not a file, and gets the 404.
    if (relative.contains ("..") || !file.existsAsFile() || !file.isAChildOf (root))
        return html ("<html><body>404 Not Found</body></html>", 404);

    Reply r;
    r.contentType = "application/octet-stream";
    file.loadFileAsData (r.body);
    return r;
}

LoopbackServer::LoopbackServer (Handler h) : handler (std::move (h))
{
    listenFd = ::socket (AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt (listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes));

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below. Binding and
    // listening come before the thread starts, so port() is final once the constructor returns and
    // early clients wait in the backlog.
    address.sin_port = 0;
    ::bind (listenFd, reinterpret_cast<sockaddr*> (&address), sizeof (address));
    ::listen (listenFd, 16);

    socklen_t length = sizeof (address);
    ::getsockname (listenFd, reinterpret_cast<sockaddr*> (&address), &length);
    boundPort = ntohs (address.sin_port);

    // Named, so a test counting the hub's unnamed threads leaves the server's out.
    acceptThread = std::thread (
        [this]
        {
            juce::Thread::setCurrentThreadName ("loopback");
            acceptLoop();
        });
}

LoopbackServer::~LoopbackServer()
{
    stopping = true;
    // The accept thread is joined first, so no worker can be added after the list is taken below.
    acceptThread.join();
    ::close (listenFd);

    std::vector<std::thread> running;
    {
        // The threads are moved out and joined without the lock, because a worker takes the same
        // mutex to record its path; joining while holding it could deadlock.
        std::lock_guard<std::mutex> lock (mutex);
        running.swap (workers);
    }

    for (auto& t : running)
        t.join();
}

juce::StringArray LoopbackServer::requests() const
{
    std::lock_guard<std::mutex> lock (mutex);
    return seen;
}

void LoopbackServer::acceptLoop()
{
    while (!stopping)
    {
        pollfd p{ listenFd, POLLIN, 0 };

        // The 50 ms limit brings the loop back to check the stop flag even when nobody connects.
        if (::poll (&p, 1, 50) <= 0)
            continue;

        const int fd = ::accept (listenFd, nullptr, nullptr);

        if (fd < 0)
            continue;

        std::lock_guard<std::mutex> lock (mutex);
        workers.emplace_back (
            [this, fd]
            {
                juce::Thread::setCurrentThreadName ("loopback");
                serve (fd);
            });
    }
}

namespace
{
bool sendAll (int fd, const void* data, size_t size)
{
    auto* bytes = static_cast<const char*> (data);

    while (size > 0)
    {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL makes a client that
        // has hung up show as a failed send instead of a SIGPIPE, which would by default end the
        // test process.
        const auto sent = ::send (fd, bytes, size, MSG_NOSIGNAL);

        if (sent <= 0)
            return false;

        bytes += sent;
        size -= static_cast<size_t> (sent);
    }

    return true;
}

juce::String readRequestPath (int fd, const std::atomic<bool>& stopping)
{
    std::string request;
    char buffer[1024];

    while (!stopping && request.find ("\r\n\r\n") == std::string::npos && request.size() < 65536)
    {
        pollfd p{ fd, POLLIN, 0 };

        if (::poll (&p, 1, 50) <= 0)
            continue;

        const auto got = ::recv (fd, buffer, sizeof (buffer), 0);

        if (got <= 0)
            break;

        request.append (buffer, static_cast<size_t> (got));
    }

    // "GET /list.json HTTP/1.1" yields "/list.json". If the client closed without sending anything
    // the result is empty, and serve still records it and passes it to the handler.
    const auto line = juce::String (request).upToFirstOccurrenceOf ("\r\n", false, false);
    return line.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false);
}
} // namespace

void LoopbackServer::serve (int fd)
{
    const auto path = readRequestPath (fd, stopping);

    {
        std::lock_guard<std::mutex> lock (mutex);
        seen.add (path);
    }

    // Called on the worker's thread with the mutex released, so the handler may call requests()
    // and will find this path already there. Connections can overlap, so state shared between
    // handler calls needs its own locking.
    const auto reply = handler (path);

    switch (reply.kind)
    {
        case Reply::Kind::stall:
        {
            const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (reply.holdMs);

            while (!stopping && (reply.holdMs <= 0 || juce::Time::getMillisecondCounter() < end))
                juce::Thread::sleep (20);
            break;
        }

        case Reply::Kind::endless:
        {
            const juce::String head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n";
            sendAll (fd, head.toRawUTF8(), head.getNumBytesAsUTF8());
            // Opens a JSON string that is never closed, so the filler keeps a parser inside one
            // value. The head gives no Content-Length, leaving the close as the only end of the
            // body.
            sendAll (fd, "{\"items\": {\"pad\": \"", 19);
            std::vector<char> chunk (64 * 1024, 'x');
            juce::int64 sent = 0;

            // The limit is checked before a whole chunk goes out and counts only filler, so 100000
            // endlessBytes sends two chunks, 131072 bytes.
            while (!stopping && (reply.endlessBytes <= 0 || sent < reply.endlessBytes) &&
                   sendAll (fd, chunk.data(), chunk.size()))
                sent += static_cast<juce::int64> (chunk.size());
            break;
        }

        case Reply::Kind::drop:
            break;

        case Reply::Kind::normal:
        {
            const auto size = static_cast<juce::int64> (reply.body.getSize());
            juce::String head;
            head << "HTTP/1.1 " << reply.status << " Status\r\n"
                 << "Content-Type: " << reply.contentType << "\r\n"
                 << "Content-Length: " << (reply.contentLength >= 0 ? reply.contentLength : size) << "\r\n"
                 << "Connection: close\r\n";

            for (auto& key : reply.headers.getAllKeys())
                head << key << ": " << reply.headers[key] << "\r\n";

            head << "\r\n";
            sendAll (fd, head.toRawUTF8(), head.getNumBytesAsUTF8());
            const auto sent = static_cast<size_t> (reply.cutAt >= 0 ? std::min (reply.cutAt, size) : size);
            const auto* bytes = static_cast<const char*> (reply.body.getData());
            const int pieces = reply.spreadMs > 0 ? 10 : 1;

            // At most one of the three loops from here sends the body: trickleMs takes precedence
            // over bytesPerSecond, and that over spreadMs.
            for (size_t i = 0; reply.trickleMs > 0 && i < sent && !stopping; ++i)
            {
                const auto next = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (reply.trickleMs);

                if (!sendAll (fd, bytes + i, 1))
                    break;

                while (!stopping && juce::Time::getMillisecondCounter() < next)
                    juce::Thread::sleep (20);
            }

            // Paced against the start rather than piece by piece, so sleeps that overrun do not add up.
            const auto pacedFrom = std::chrono::steady_clock::now();

            for (size_t from = 0; reply.trickleMs <= 0 && reply.bytesPerSecond > 0 && from < sent && !stopping;)
            {
                // At 1000000 bytes per second a tenth would be 100000, so the cap makes it 65536,
                // due 65.536 ms after the start. At 5 per second the division gives 0, and the
                // lower bound keeps the loop moving by one byte.
                const auto piece = std::clamp<juce::int64> (reply.bytesPerSecond / 10, 1, 64 * 1024);
                const auto to = std::min (sent, from + static_cast<size_t> (piece));

                if (!sendAll (fd, bytes + from, to - from))
                    break;

                from = to;
                const auto due = pacedFrom + std::chrono::microseconds (static_cast<juce::int64> (from) * 1000000 /
                                                                        reply.bytesPerSecond);
                std::this_thread::sleep_until (due);
            }

            for (int i = 0; reply.trickleMs <= 0 && reply.bytesPerSecond <= 0 && i < pieces && !stopping; ++i)
            {
                // Multiplying before dividing spreads the remainder and ends exactly at the last
                // byte: 25 bytes in ten pieces split at 0, 2, 5, 7, 10 and so on up to 25.
                const auto from = sent * static_cast<size_t> (i) / static_cast<size_t> (pieces);
                const auto to = sent * static_cast<size_t> (i + 1) / static_cast<size_t> (pieces);

                if (i > 0)
                    juce::Thread::sleep (reply.spreadMs / pieces);

                if (!sendAll (fd, bytes + from, to - from))
                    break;
            }

            // With a body shorter than announced, this hold leaves the client waiting for the rest
            // before it sees the connection end.
            const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (reply.holdMs);

            while (!stopping && juce::Time::getMillisecondCounter() < end)
                juce::Thread::sleep (20);

            if (reply.reset)
            {
                // With a zero linger time the close sends a reset.
                linger l{ 1, 0 };
                ::setsockopt (fd, SOL_SOCKET, SO_LINGER, &l, sizeof (l));
                ::close (fd);
                // Returns past the shared shutdown and close, since the descriptor is already
                // closed and its number may by then belong to another connection.
                return;
            }
            break;
        }
    }

    ::shutdown (fd, SHUT_RDWR);
    ::close (fd);
}
