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
            stall,   // accept and never answer, until the server stops
            endless, // a 200 whose body never ends
            drop     // close without a word
        };

        Kind kind = Kind::normal;
        int status = 200;
        juce::String contentType{ "application/json" };
        juce::StringPairArray headers;
        juce::MemoryBlock body;

        static Reply json (const juce::String& text, int status = 200);
        static Reply html (const juce::String& text, int status);
        static Reply redirect (const juce::String& location);
        static Reply ofKind (Kind kind);

        // The file under root that the request path names (query dropped, %-escapes decoded),
        // or a 404.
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
