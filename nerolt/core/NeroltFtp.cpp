#include "NeroltFtp.h"

#include "CheckedWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace
{

FtpSession::Timeouts &sharedTimeouts()
{
    static FtpSession::Timeouts timeouts;
    return timeouts;
}

void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURL *handle(void *curl)
{
    return static_cast<CURL *>(curl);
}

// Characters that would change the meaning of the URL we build around the host name.
bool isPlainHostName(const QString &host)
{
    if (host.isEmpty())
        return false;
    for (QChar c : host) {
        if (c.unicode() <= 32 || c == QLatin1Char('/') || c == QLatin1Char('@') ||
            c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('\\') ||
            c == QLatin1Char(':'))
            return false;
    }
    return true;
}

// Whether a name can follow a command on its line: not empty, nothing that ends the line.
bool isCommandArgument(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    }
    return true;
}

} // namespace

bool ParseSizeReply(const QByteArray &line, qint64 &size)
{
    if (!line.startsWith("213 "))
        return false;
    const QByteArray digits = line.mid(4);
    if (digits.isEmpty())
        return false;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
    }
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok); // fails on a number too large for it
    if (!ok)
        return false;
    size = value;
    return true;
}

struct FtpSession::Transfer {
    bool noBody = false;
    bool fileTime = false;
    CheckedFileStream *download = nullptr;
    qint64 received = 0; // bytes libcurl handed over
    QFile *upload = nullptr;
    qint64 uploadSize = 0;
    bool uploadStarted = false;
    QByteArray command; // sent after login, in the current folder
    bool writeFailed = false;
    // A download asks the file's size right before and right after the transfer; -1 while the
    // server has given none.
    QByteArray sizeCommand;
    qint64 sizeBefore = -1;
    qint64 sizeAfter = -1;
    bool transferOpened = false; // the server has answered the RETR with a 1xx reply
    bool overrun = false;        // more bytes arrived than the size before the transfer
    bool sizeMissing = false;    // a SIZE was refused or answered with no size
};

namespace
{

size_t writeToFile(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<FtpSession::Transfer *>(user);
    const qint64 bytes = qint64(size * count);
    transfer->received += bytes;
    // Never more on the disk than the size stated before the transfer, and nothing without it:
    // a server that sends without end must not fill the disk.
    if (transfer->received > transfer->sizeBefore) {
        transfer->overrun = true;
        return 0;
    }
    if (!transfer->download->write(data, bytes)) {
        transfer->writeFailed = true;
        return 0; // makes libcurl end the transfer with a write error
    }
    return size_t(bytes);
}

// libcurl hands every reply line of the server here. The SIZE replies before and after the
// transfer are told apart by whether the server has opened the transfer yet. A transfer whose
// size the server has not stated is not begun: returning less than the line ends the request.
size_t readReply(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<FtpSession::Transfer *>(user);
    QByteArray line(data, qsizetype(size * count));
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    // The last line of a reply is its code alone or the code and a blank.
    const bool lastLine = line.size() == 3 || (line.size() >= 4 && line.at(3) == ' ');
    if (lastLine && line.startsWith('1')) {
        transfer->transferOpened = true;
        if (transfer->sizeBefore < 0) {
            transfer->sizeMissing = true;
            return 0;
        }
    } else if (lastLine && line.startsWith("213")) {
        qint64 &stated = transfer->transferOpened ? transfer->sizeAfter : transfer->sizeBefore;
        if (!ParseSizeReply(line, stated)) {
            transfer->sizeMissing = true;
            return 0;
        }
    }
    return size * count;
}

// The replies of commands without a body (login, MDTM) would otherwise go to stdout.
size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

size_t readFromFile(char *data, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<FtpSession::Transfer *>(user);
    // Asked for data only once the server has accepted the file and the data connection is up.
    transfer->uploadStarted = true;
    const qint64 bytes = transfer->upload->read(data, qint64(size * count));
    return bytes < 0 ? CURL_READFUNC_ABORT : size_t(bytes);
}

// Returning non-zero makes libcurl break the transfer off.
int onProgress(void *user, curl_off_t downTotal, curl_off_t downNow, curl_off_t upTotal,
               curl_off_t upNow)
{
    auto *session = static_cast<FtpSession *>(user);
    if (upTotal > 0 || upNow > 0)
        session->reportProgress(upNow, upTotal);
    else
        session->reportProgress(downNow, downTotal);
    return session->mustStop() ? 1 : 0;
}

CURLM *multiHandle(void *multi)
{
    return static_cast<CURLM *>(multi);
}

} // namespace

FtpSession::Timeouts FtpSession::defaultTimeouts()
{
    return sharedTimeouts();
}

void FtpSession::setDefaultTimeouts(const Timeouts &timeouts)
{
    sharedTimeouts() = timeouts;
}

FtpSession::FtpSession() : m_timeouts(sharedTimeouts())
{
    initialiseCurl();
}

FtpSession::~FtpSession()
{
    disconnect();
}

void FtpSession::setHost(const QString &host)
{
    m_host = host.trimmed();
}

void FtpSession::setPort(int port)
{
    m_port = port;
}

void FtpSession::setUsername(const QString &user)
{
    m_user = user;
}

void FtpSession::setPassword(const QString &password)
{
    m_password = password;
}

void FtpSession::setTimeouts(const Timeouts &timeouts)
{
    m_timeouts = timeouts;
}

void FtpSession::setProgress(Progress progress)
{
    m_progress = std::move(progress);
}

void FtpSession::setStopRequested(StopRequested stopRequested)
{
    m_stopRequested = std::move(stopRequested);
}

void FtpSession::setDeadline(QDeadlineTimer deadline)
{
    m_deadline = deadline;
}

bool FtpSession::mustStop()
{
    if (!m_stopped && ((m_stopRequested && m_stopRequested()) || m_deadline.hasExpired()))
        m_stopped = true;
    return m_stopped;
}

void FtpSession::reportProgress(qint64 done, qint64 total)
{
    m_done = done;
    m_total = total;
    if (m_progress)
        m_progress(done, total);
}

bool FtpSession::fail(const QString &message)
{
    m_lastError = message;
    return false;
}

bool FtpSession::connect()
{
    disconnect();
    m_lastError.clear();
    if (mustStop())
        return fail(QStringLiteral("Stopped"));
    if (!isPlainHostName(m_host))
        return fail(QStringLiteral("No valid server name is configured"));
    if (m_port <= 0 || m_port > 65535)
        return fail(QStringLiteral("No valid server port is configured"));
    m_multi = curl_multi_init();
    m_curl = curl_easy_init();
    if (!m_multi || !m_curl) {
        disconnect();
        return fail(QStringLiteral("The FTP library could not be initialised"));
    }
    return true;
}

void FtpSession::disconnect()
{
    if (m_curl)
        curl_easy_cleanup(handle(m_curl));
    if (m_multi)
        curl_multi_cleanup(multiHandle(m_multi)); // sends QUIT on a connection still open
    m_curl = nullptr;
    m_multi = nullptr;
    m_loggedIn = false;
    m_folder.clear();
}

QByteArray FtpSession::urlFor(const QString &folder, const QString &name) const
{
    QByteArray url = "ftp://" + QUrl::toAce(m_host) + ':' + QByteArray::number(m_port) + '/';
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts)
        url += QUrl::toPercentEncoding(part) + '/';
    // A slash inside a name is encoded, so the name stays one file in this folder.
    url += QUrl::toPercentEncoding(name);
    return url;
}

bool FtpSession::perform(const QByteArray &url, Transfer &transfer)
{
    if (mustStop())
        return fail(QStringLiteral("Stopped"));
    CURL *curl = handle(m_curl);
    CURLM *multi = multiHandle(m_multi);
    m_done = 0;
    m_total = 0;
    // The open connection stays with the multi handle, so every step after login reuses it.
    curl_easy_reset(curl);
    static_assert(CURL_ERROR_SIZE <= sizeof(m_errorText), "libcurl's error buffer size");
    m_errorText.fill(0);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_errorText.data());
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    const QByteArray user = m_user.toUtf8();
    const QByteArray password = m_password.toUtf8();
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, 0L);
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    long connectMs = m_timeouts.connectMs;
    if (!m_deadline.isForever()) {
        // libcurl ends the step itself at the deadline, also while it waits for a reply.
        const long remaining = long(qMax<qint64>(1, m_deadline.remainingTime()));
        connectMs = qMin(connectMs, remaining);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, remaining);
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_timeouts.responseSeconds));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, long(m_timeouts.lowSpeedBytes));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(m_timeouts.lowSpeedSeconds));
    if (m_timeouts.totalMs > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(m_timeouts.totalMs));
    curl_easy_setopt(curl, CURLOPT_NOBODY, transfer.noBody ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_FILETIME, transfer.fileTime ? 1L : 0L);
    if (transfer.download) {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        // Left to itself libcurl stops reading at the size the server announced and calls a
        // cut file complete; the data is read to its end and the sizes are compared by get().
        curl_easy_setopt(curl, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, readReply);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    } else {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    }
    if (transfer.upload) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_APPEND, 0L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, readFromFile);
        curl_easy_setopt(curl, CURLOPT_READDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(transfer.uploadSize));
    }
    curl_slist *commands = nullptr;
    if (!transfer.command.isEmpty()) {
        commands = curl_slist_append(nullptr, transfer.command.constData());
        curl_easy_setopt(curl, CURLOPT_QUOTE, commands);
    }
    // A refused SIZE ends the request: a file whose size the server does not state is not
    // fetched at all.
    curl_slist *sizeCommands = nullptr;
    if (!transfer.sizeCommand.isEmpty()) {
        sizeCommands = curl_slist_append(nullptr, transfer.sizeCommand.constData());
        curl_easy_setopt(curl, CURLOPT_PREQUOTE, sizeCommands);
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, sizeCommands);
    }
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);

    // libcurl calls the progress function only while data flows; waiting for a greeting or a
    // reply it does not, so the wait is cut into slices here.
    const auto freeCommands = [&] {
        curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
        curl_easy_setopt(curl, CURLOPT_PREQUOTE, nullptr);
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, nullptr);
        curl_slist_free_all(commands);
        curl_slist_free_all(sizeCommands);
    };
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) {
        freeCommands();
        return fail(QStringLiteral("The FTP library could not start the request"));
    }
    CURLcode result = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            result = CURLE_FAILED_INIT;
            while (CURLMsg *message = curl_multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
                    result = message->data.result;
            }
            break;
        }
        reportProgress(m_done, m_total);
        if (mustStop()) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, StepSliceMs, nullptr);
    }
    // Taken out in the middle of a step, libcurl closes that connection.
    curl_multi_remove_handle(multi, curl);
    freeCommands();
    if (result == CURLE_OK)
        return true;
    // libcurl itself may have ended the step at the deadline, by its own clock a little early.
    if (!m_deadline.isForever() && m_deadline.remainingTime() <= StepSliceMs)
        m_stopped = true;
    if (mustStop())
        return fail(QStringLiteral("Stopped"));
    QString message = QString::fromUtf8(m_errorText.data()).trimmed();
    if (message.isEmpty())
        message = QString::fromUtf8(curl_easy_strerror(result));
    if (transfer.writeFailed && transfer.download)
        message = QStringLiteral("Cannot write the file: ") + transfer.download->errorString();
    if (transfer.overrun)
        message =
            QStringLiteral("More than the %1 bytes announced arrived").arg(transfer.sizeBefore);
    if (transfer.sizeMissing || (transfer.download && result == CURLE_QUOTE_ERROR))
        message = QStringLiteral("The server states no size for the file: ") + message;
    return fail(message);
}

bool FtpSession::login()
{
    if (!m_curl)
        return fail(QStringLiteral("Not connected"));
    Transfer transfer;
    transfer.noBody = true;
    m_loggedIn = perform(urlFor(QString(), QString()), transfer);
    return m_loggedIn;
}

bool FtpSession::changeDir(const QString &folder)
{
    if (!m_loggedIn)
        return fail(QStringLiteral("Not logged in"));
    Transfer transfer;
    transfer.noBody = true;
    if (!perform(urlFor(folder, QString()), transfer))
        return false;
    m_folder = folder;
    return true;
}

bool FtpSession::get(const QString &remoteName, const QString &localPath)
{
    if (!m_loggedIn)
        return fail(QStringLiteral("Not logged in"));
    // The name also goes into a command line of its own: nothing in it may end that line.
    if (!isCommandArgument(remoteName))
        return fail(QStringLiteral("Not a file name"));
    if (QFileInfo::exists(localPath))
        return fail(QStringLiteral("The local file %1 exists already").arg(localPath));
    // Written under a temporary name and renamed only when complete, so a broken transfer or a
    // full disk leaves nothing behind.
    CheckedFileStream file(localPath);
    if (!file.open())
        return fail(QStringLiteral("Cannot write %1: %2").arg(localPath, file.errorString()));
    Transfer transfer;
    transfer.download = &file;
    transfer.sizeCommand = "SIZE " + remoteName.toUtf8();
    if (!perform(urlFor(m_folder, remoteName), transfer))
        return false;
    // Complete only when every byte that arrived is in the file, and as many arrived as the
    // server states as the file's size both before and after the transfer: a server that
    // states no size, states a wrong one, or whose file is replaced meanwhile fails the
    // download.
    curl_off_t counted = -1;
    curl_easy_getinfo(handle(m_curl), CURLINFO_SIZE_DOWNLOAD_T, &counted);
    const qint64 received = transfer.received;
    if (file.size() != received || qint64(counted) != received || transfer.sizeBefore != received ||
        transfer.sizeAfter != received)
        return fail(QStringLiteral("%1: %2 bytes arrived, the server gave its size as %3 "
                                   "before and %4 after")
                        .arg(remoteName)
                        .arg(received)
                        .arg(transfer.sizeBefore)
                        .arg(transfer.sizeAfter));
    if (QFileInfo::exists(localPath))
        return fail(QStringLiteral("The local file %1 exists already").arg(localPath));
    if (!file.commit())
        return fail(QStringLiteral("Cannot write %1: %2").arg(localPath, file.errorString()));
    return true;
}

bool FtpSession::modificationTime(const QString &remoteName, qint64 &secondsSinceEpoch)
{
    secondsSinceEpoch = 0;
    if (!m_loggedIn)
        return fail(QStringLiteral("Not logged in"));
    Transfer transfer;
    transfer.noBody = true;
    transfer.fileTime = true;
    if (!perform(urlFor(m_folder, remoteName), transfer))
        return false;
    curl_off_t time = -1;
    if (curl_easy_getinfo(handle(m_curl), CURLINFO_FILETIME_T, &time) == CURLE_OK && time > 0)
        secondsSinceEpoch = qint64(time);
    return true;
}

bool FtpSession::put(const QString &localPath, const QString &remoteName)
{
    m_uploadStarted = false;
    if (!m_loggedIn)
        return fail(QStringLiteral("Not logged in"));
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read %1: %2").arg(localPath, file.errorString()));
    Transfer transfer;
    transfer.upload = &file;
    transfer.uploadSize = file.size();
    const bool stored = perform(urlFor(m_folder, remoteName), transfer);
    m_uploadStarted = transfer.uploadStarted;
    return stored;
}

bool FtpSession::remove(const QString &remoteName)
{
    if (!m_loggedIn)
        return fail(QStringLiteral("Not logged in"));
    // The name goes into a command line of its own: nothing in it may end that line.
    if (!isCommandArgument(remoteName))
        return fail(QStringLiteral("Not a file name"));
    Transfer transfer;
    transfer.noBody = true;
    transfer.command = "DELE " + remoteName.toUtf8();
    return perform(urlFor(m_folder, QString()), transfer);
}
