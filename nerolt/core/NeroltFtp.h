#pragma once

#include <QString>

#include <array>
#include <functional>

// One FTP session on libcurl: passive mode, IPv4, no proxy, login as a step of its own.
// The steps follow the order a job uses them: setHost/connect, setUser/setPassword/login,
// changeDir, get/modificationTime/put, disconnect. Each step reports success; on failure
// lastError() says why (never with the password, which is never put into a URL either).
//
// connect() starts a fresh handle and drops whatever an earlier attempt left open, so every
// attempt starts clean. The network connection itself is opened by login(), which connects,
// reads the greeting and logs in as one exchange; the later steps reuse that connection.
class FtpSession
{
public:
    // Limits that end a stalled exchange instead of blocking the window for good.
    struct Timeouts {
        int connectMs = 15000;    // to open the connection
        int responseSeconds = 30; // to wait for a reply to a command
        int lowSpeedBytes = 1;    // a transfer slower than this ...
        int lowSpeedSeconds = 30; // ... for this long is given up
        int totalMs = 0;          // each step as a whole, when not 0
    };
    static Timeouts defaultTimeouts();
    static void setDefaultTimeouts(const Timeouts &timeouts);

    // Called during transfers with the bytes done and the total (0 when unknown).
    using Progress = std::function<void(qint64 done, qint64 total)>;

    FtpSession();
    ~FtpSession();
    FtpSession(const FtpSession &) = delete;
    FtpSession &operator=(const FtpSession &) = delete;

    void setHost(const QString &host);
    void setPort(int port);
    void setUsername(const QString &user);
    void setPassword(const QString &password);
    void setTimeouts(const Timeouts &timeouts);
    void setProgress(Progress progress);

    bool connect();
    bool login();
    // Relative folders go below the login folder.
    bool changeDir(const QString &folder);
    // Downloads into localPath, which must not exist yet; the file appears only when complete.
    bool get(const QString &remoteName, const QString &localPath);
    // The remote file's modification time in seconds since 1970 (UTC); 0 when the server
    // gives none.
    bool modificationTime(const QString &remoteName, qint64 &secondsSinceEpoch);
    // Stores (replaces, never appends) the local file under remoteName in the current folder,
    // which is the login folder unless changeDir was used.
    bool put(const QString &localPath, const QString &remoteName);
    void disconnect();

    bool isConnected() const { return m_loggedIn; }
    QString lastError() const { return m_lastError; }

    struct Transfer; // what one libcurl request reads or writes; internal

private:
    QByteArray urlFor(const QString &folder, const QString &name) const;
    bool perform(const QByteArray &url, Transfer &transfer);
    bool fail(const QString &message);

    void *m_curl = nullptr;
    std::array<char, 256> m_errorText{}; // libcurl keeps a pointer to it
    QString m_host;
    int m_port = 21;
    QString m_user;
    QString m_password;
    QString m_folder;
    Timeouts m_timeouts;
    Progress m_progress;
    bool m_loggedIn = false;
    QString m_lastError;
};
