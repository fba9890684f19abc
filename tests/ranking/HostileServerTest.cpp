// The game's client against a server that answers every request with what it
// likes: wrong types, wrong shapes, errors that look like success. Each operation
// ends as a failure the panels can show, on the main thread, and the game goes on.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "RankingTestSupport.h"
#include "engine/Scene.h"
#include "ranking/QuickRanking.h"

namespace rankingtest {
namespace {

// An HTTP server on 127.0.0.1 that gives every request the same status and body.
class CannedServer {
public:
    // Port 0, left by the zeroed address, makes the kernel choose a free port, so parallel runs
    // don't collide. getsockname reads the chosen port back for url(), and the thread starts last,
    // once the socket is listening.
    CannedServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // getsockname reads this as the room available and overwrites it with the size it filled.
        socklen_t length = sizeof address;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 16) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        port_ = ntohs(address.sin_port);
        // Started in the body rather than the initialiser list: thread_ is declared ahead of
        // stopping_, mutex_ and body_, so a thread started there could run Serve before those
        // exist.
        thread_ = std::thread([this] { Serve(); });
    }
    // The flag is set first, then shutdown wakes a Serve blocked in accept, which returns on the
    // negative result. Without the wake-up the join could wait forever.
    ~CannedServer() {
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    CannedServer(const CannedServer&) = delete;
    CannedServer& operator=(const CannedServer&) = delete;

    // Status and body change under one lock, so a reply never pairs the status of one case with
    // the body of another. The answer stays in force until the next call.
    void Answer(int status, std::string body) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/parse"; }

private:
    // Handles one connection at a time and one request per connection; the reply's "Connection:
    // close" tells the client not to send a second one on it.
    void Serve() {
        while (!stopping_) {
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0) return;
            ReadRequest(connection);
            std::string reply;
            {
                // The lock covers only the building of the reply. Sending happens outside it, so a
                // slow reader can't hold up Answer().
                std::lock_guard lock(mutex_);
                // The length is the body's true byte count, so the HTTP framing is correct and a
                // case is wrong only in its status or its JSON.
                reply = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
                        std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
            }
            // send may take only part of a long reply, such as the 200000-byte body, so the loop
            // goes on from what was sent. MSG_NOSIGNAL turns a closed peer into an error return
            // instead of a SIGPIPE that would end the test program.
            for (size_t sent = 0; sent < reply.size();) {
                const ssize_t n = send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            close(connection);
        }
    }
    // Headers, then as many body bytes as they announce.
    static void ReadRequest(int connection) {
        std::string in;
        char buffer[4096];
        // Stays npos until the blank line after the headers has arrived; from then on it is the
        // size of the whole request.
        size_t need = std::string::npos;
        while (need == std::string::npos || in.size() < need) {
            const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            in.append(buffer, static_cast<size_t>(n));
            const size_t end = in.find("\r\n\r\n");
            if (need == std::string::npos && end != std::string::npos) {
                size_t body = 0;
                const size_t header = in.find("Content-Length: ");
                // 16 is the length of "Content-Length: ". With the headers ending at offset 180
                // and an announced 25 bytes, need becomes 180 + 4 + 25 = 209. A request without
                // that header counts as having no body.
                if (header != std::string::npos && header < end) body = std::stoul(in.substr(header + 16));
                need = end + 4 + body;
            }
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    int status_ = 200;
    std::string body_ = "{}";
};

// Runs the real REST store against the canned server. For each case the listener must be raised,
// m_nRet must be false, the failure must carry a code other than kOk, and no record may be left in
// the list.
TEST(HostileServerTest, EveryMalformedAnswerEndsTheOperationAsAFailure) {
    CannedServer server;
    game::BackendConfig config;
    config.serverURL = server.url();
    config.applicationId = "app";
    config.Validate();
    ASSERT_TRUE(config.usable()) << config.problem;
    BackendClient::SetInstance(std::make_unique<BackendClient>(std::make_unique<game::ParseRestStore>(config)));
    Reachability network;
    eng::Engine engine;
    auto& ranking = engine.scene().CreateObject("QuickRanking").AddComponent<game::QuickRanking>();
    engine.StepFrame();
    int raised = 0;
    // Counts over all cases, which is why the loop compares it with a snapshot instead of with 1.
    ranking.AddListenerToInitDone([&] { ++raised; });

    enum class Op { Save, Count, Page };
    struct Case {
        Op op;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {Op::Page, 200, R"({"results":[{"objectId":42}]})"},
        {Op::Page, 200, R"({"results":[{"objectId":"a","createdAt":1700000000}]})"},
        {Op::Page, 200, R"({"results":"none"})"},
        {Op::Page, 200, std::string(200000, '[')},
        {Op::Page, 200, "not json at all"},
        {Op::Count, 200, R"({"count":"many"})"},
        {Op::Count, 200, R"(["not","an","object"])"},
        {Op::Save, 200, R"(["not","an","object"])"},     // the sign-in, before any record is read
        {Op::Save, 201, R"({"objectId":7})"},
        {Op::Save, 500, R"({"code":0,"error":"looks like success"})"},
        {Op::Save, 500, "<html>Internal Server Error</html>"},
    };
    for (const Case& c : cases) {
        // Set before the operation starts, so that its first request already meets this answer.
        server.Answer(c.status, c.body);
        BackendClient::Instance().LogOut({});  // so every save starts with a sign-in
        // Starting from true keeps a false left by the previous case from satisfying the check
        // below.
        ranking.m_nRet = true;
        ranking.ResetSerch();
        const int before = raised;
        switch (c.op) {
            case Op::Save: ranking.SaveRanking("d", "n", "1", 1.0f, 0, 1, 1); break;
            case Op::Count: ranking.CheckTotal(); break;
            case Op::Page: ranking.FetchRanking(); break;
        }
        // Bodies are cut to 60 characters in the messages, as one case is 200000 characters long.
        ASSERT_TRUE(PumpUntil(engine, BackendClient::Instance(), [&] { return raised > before; })) << c.body.substr(0, 60);
        EXPECT_FALSE(ranking.m_nRet) << c.body.substr(0, 60);
        EXPECT_NE(ranking.lastFailure().code, BackendStatus::kOk) << c.body.substr(0, 60);
        EXPECT_TRUE(ranking.rankingDataList.empty()) << c.body.substr(0, 60);
    }
    // The client goes while the engine and the server it talks to still exist.
    BackendClient::SetInstance(nullptr);
}

}  // namespace
}  // namespace rankingtest
