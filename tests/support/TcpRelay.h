#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace quarvo::test {

// A TCP relay on a free local port to a port of this machine (the test server), so that a
// test can break the link between the client and the server: stall() stops it moving bytes
// and taking connections while keeping every socket open, as a stopped relay process or a dead
// route does; cut() closes the relayed connections, as a dropped link does (new connections are
// still taken).
class TcpRelay {
public:
    explicit TcpRelay(int targetPort);
    ~TcpRelay();
    TcpRelay(const TcpRelay&) = delete;
    TcpRelay& operator=(const TcpRelay&) = delete;

    int port() const { return port_; }
    void stall() { stalled_ = true; }
    // Stops the connections made so far, while new ones are still relayed (a link that hangs
    // while the server goes on taking attachments).
    void stallExisting() { stallExistingAsked_ = true; }
    // Moves every connection again.
    void resume() { stalled_ = false; resumeAsked_ = true; }
    // New connections are refused, while those made so far go on moving (a server that takes
    // no new attachment while the one in use still answers).
    void refuseNew() { refuseNewAsked_ = true; }
    // Returns once the connections are closed.
    void cut();

private:
    void run();
    void accept();
    void closeAll();

    int target_;
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fds_;  // pairs: client, server
    std::atomic<bool> stop_{false};
    std::atomic<bool> stalled_{false};
    std::atomic<bool> cutAsked_{false};
    std::atomic<bool> stallExistingAsked_{false};
    std::atomic<bool> resumeAsked_{false};
    std::atomic<bool> refuseNewAsked_{false};
    size_t frozen_ = 0;  // the first fds_ entries that are not relayed
    std::thread thread_;
};

// The port of the test server named by the environment (3050 unless it names one).
int testServerPort();

}  // namespace quarvo::test
