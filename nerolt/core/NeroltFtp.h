#pragma once

#include <QDeadlineTimer>
#include <QString>

#include <array>
#include <functional>

// The size in a reply to SIZE: "213 " and a plain decimal number that fits 64 bits; anything
// else (a refusal, a sign, letters, blanks, a number too large) states no size and leaves size
// as it was.
bool ParseSizeReply(const QByteArray &line, qint64 &size);

// One FTP session on libcurl: passive mode, IPv4, no proxy, login as a step of its own.
// The steps follow the order a job uses them: setHost/connect, setUser/setPassword/login,
// changeDir, get/modificationTime/put/remove, disconnect. Each step reports success; on failure
// lastError() says why (never with the password, which is never put into a URL either).
//
// connect() starts a fresh handle and drops whatever an earlier attempt left open, so every
// attempt starts clean. The network connection itself is opened by login(), which connects,
// reads the greeting and logs in as one exchange; the later steps reuse that connection.
//
// Every step waits in slices of at most StepSliceMs: between them the progress function runs
// (so a window can repaint even while a server says nothing) and a stop request or the end of
// the deadline breaks the step off at once.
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

    // Called during every step with the bytes done and the total (0 when unknown), at least
    // every StepSliceMs.
    using Progress = std::function<void(qint64 done, qint64 total)>;
    // Asked during every step; once it says true the step and every later one fail.
    using StopRequested = std::function<bool()>;
    static constexpr int StepSliceMs = 100;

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
    void setStopRequested(StopRequested stopRequested);
    // A moment after which no step may run on: one that is under way is broken off then.
    void setDeadline(QDeadlineTimer deadline);

    bool connect();
    bool login();
    // Relative folders go below the login folder.
    bool changeDir(const QString &folder);
    // Downloads into localPath, which must not exist yet. The data is read to its end and the
    // file appears only once every byte the server sent is on the disk and their number is the
    // size the server states for the file both before and after the transfer. Without a stated
    // size the transfer is not begun, and no more than that size is ever written.
    bool get(const QString &remoteName, const QString &localPath);
    // The remote file's modification time in seconds since 1970 (UTC); 0 when the server
    // gives none.
    bool modificationTime(const QString &remoteName, qint64 &secondsSinceEpoch);
    // Stores (replaces, never appends) the local file under remoteName in the current folder,
    // which is the login folder unless changeDir was used.
    bool put(const QString &localPath, const QString &remoteName);
    // Whether the last put() got as far as sending bytes: a failure after that may have left
    // part of the file on the server.
    bool uploadStarted() const { return m_uploadStarted; }
    // Asks the server to delete a file of the current folder.
    bool remove(const QString &remoteName);
    void disconnect();

    bool isConnected() const { return m_loggedIn; }
    QString lastError() const { return m_lastError; }
    // Whether a step failed because a stop was asked or the deadline passed.
    bool wasStopped() const { return m_stopped; }

    struct Transfer; // what one libcurl request reads or writes; internal
    // Whether the job wants this session to end now: a stop request or the deadline.
    bool mustStop();
    void reportProgress(qint64 done, qint64 total);

private:
    QByteArray urlFor(const QString &folder, const QString &name) const;
    bool perform(const QByteArray &url, Transfer &transfer);
    bool fail(const QString &message);

    void *m_multi = nullptr; // holds the open connection between the steps
    void *m_curl = nullptr;
    std::array<char, 256> m_errorText{}; // libcurl keeps a pointer to it
    QString m_host;
    int m_port = 21;
    QString m_user;
    QString m_password;
    QString m_folder;
    Timeouts m_timeouts;
    Progress m_progress;
    StopRequested m_stopRequested;
    QDeadlineTimer m_deadline{QDeadlineTimer::Forever};
    qint64 m_done = 0;
    qint64 m_total = 0;
    bool m_stopped = false;
    bool m_loggedIn = false;
    bool m_uploadStarted = false;
    QString m_lastError;
};
