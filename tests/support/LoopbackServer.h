#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for tests: real sockets, one thread per connection, and
// answers chosen per request, including the rude ones (never answering, a body without end).
class LoopbackServer final
{
public:
    struct Reply
    {
        enum class Kind
        {
            normal,  // status, headers and body, then close
            stall,   // accept and never answer, until the server stops (or holdMs has passed)
            endless, // a 200 whose body never ends (or ends after endlessBytes)
            drop     // close without a word
        };

        Kind kind = Kind::normal;
        int status = 200;
        juce::String contentType{ "application/json" };
        juce::StringPairArray headers;
        juce::MemoryBlock body;

        // The rude forms of a normal reply: a Content-Length other than the body's (-1: the
        // body's), only the first cutAt bytes of the body (-1: all of it), a pause of holdMs
        // before the connection closes, and a reset instead of an orderly close.
        juce::int64 contentLength = -1;
        juce::int64 cutAt = -1;
        int holdMs = 0;
        bool reset = false;

        // A slow link: the body goes out in ten pieces spread over this long.
        int spreadMs = 0;

        // A link of a fixed speed: the body goes out in pieces of a tenth of a second's bytes (at most
        // 64 KiB), each when the bytes sent so far are due at this rate (0: as fast as the socket
        // takes them).
        juce::int64 bytesPerSecond = 0;

        // A link that crawls: the body goes out one byte each trickleMs, until the server stops.
        int trickleMs = 0;

        juce::int64 endlessBytes = 0; // 0: without end

        static Reply json (const juce::String& text, int status = 200);
        // A list as the maker's site serves it: stamped and signed with the build's development key.
        static Reply signedList (const juce::String& json);
        static Reply html (const juce::String& text, int status);
        static Reply redirect (const juce::String& location);
        static Reply ofKind (Kind kind);

        // The file under root that the request path names (query dropped, %-escapes decoded),
        // or a 404. A folder's manifest.json.signed is made from its manifest.json on each request,
        // as signedList does, whatever the folder holds under that name.
        static Reply fromFolder (const juce::File& root, const juce::String& path);
    };

    using Handler = std::function<Reply (const juce::String& path)>;

    explicit LoopbackServer (Handler handler);
    ~LoopbackServer();

    int port() const { return boundPort; }
    juce::String baseUrl() const { return "http://127.0.0.1:" + juce::String (boundPort); }

    // Paths of the requests seen so far, in order.
    juce::StringArray requests() const;

private:
    void acceptLoop();
    void serve (int fd);

    Handler handler;
    int listenFd = -1;
    int boundPort = 0;
    std::atomic<bool> stopping{ false };
    std::thread acceptThread;
    mutable std::mutex mutex;
    std::vector<std::thread> workers;
    juce::StringArray seen;

    JUCE_DECLARE_NON_COPYABLE (LoopbackServer)
};
