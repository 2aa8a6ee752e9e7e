/*
 * Runs the Python FTP server script as a child process over a temporary folder that holds the root
 * and upload trees and the command log. start reads the port the script prints on standard output,
 * and stop kills the process and clears the port. start calls stop first, so one object can
 * restart the server with other options. The file helpers prepare and read the served folders
 * directly on disk, with or without a running server.
 */
#include "FtpFixture.h"

#include "Waits.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

FtpFixture::FtpFixture()
{
    // The folders exist from construction on, so putFile works before start and the paths passed
    // to the script are real folders.
    QDir(m_dir.path()).mkpath(QStringLiteral("root"));
    QDir(m_dir.path()).mkpath(QStringLiteral("upload"));
}

FtpFixture::~FtpFixture()
{
    stop();
}

QString FtpFixture::rootFolder() const
{
    return m_dir.path() + QStringLiteral("/root/");
}

QString FtpFixture::uploadFolder() const
{
    return m_dir.path() + QStringLiteral("/upload/");
}

bool FtpFixture::start(const QStringList &options)
{
    stop();
    // The system interpreter: python3-pyftpdlib is installed for it alone.
    const QString script = QStringLiteral(TEST_FIXTURES_DIR "/ftp_server.py");
    QStringList arguments{script,
                          QStringLiteral("--root"),
                          rootFolder(),
                          QStringLiteral("--upload"),
                          uploadFolder(),
                          QStringLiteral("--log"),
                          m_dir.path() + QStringLiteral("/commands.log"),
                          QStringLiteral("--lifetime"),
                          QStringLiteral("300")};
    // Extra options go after the defaults.
    arguments += options;
    // Separate channels keep standard error out of the port search and save it for the failure
    // message.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!m_process.waitForStarted(SoonMs)) {
        m_error = QStringLiteral("The FTP fixture did not start: ") + m_process.errorString();
        return false;
    }
    QByteArray output;
    QDeadlineTimer deadline(SoonMs);
    // Output can arrive in pieces, so it is gathered until a whole line is seen: "PORT 2121\n"
    // gives at 0 and end 9, and mid(5, 4) is "2121".
    while (!deadline.hasExpired()) {
        output += m_process.readAllStandardOutput();
        const qsizetype at = output.indexOf("PORT ");
        const qsizetype end = output.indexOf('\n', at);
        if (at >= 0 && end > at) {
            // toInt yields 0 for text that is not a number, which makes start return false.
            m_port = output.mid(at + 5, end - at - 5).trimmed().toInt();
            return m_port > 0;
        }
        // A server that has already exited ends the wait at once instead of at the deadline.
        if (m_process.state() != QProcess::Running)
            break;
        m_process.waitForReadyRead(200);
    }
    m_error = QStringLiteral("The FTP fixture gave no port: ") +
              QString::fromUtf8(m_process.readAllStandardError());
    // On failure the process is killed and the port is reset to 0.
    stop();
    return false;
}

void FtpFixture::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(SoonMs);
    }
    // A port of 0 means no server is running.
    m_port = 0;
}

bool FtpFixture::putFile(const QString &relativePath, const QByteArray &bytes)
{
    const QString path = rootFolder() + relativePath;
    // Missing parent folders of nested paths such as "a/b/c.txt" are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool FtpFixture::setModificationTime(const QString &relativePath, const QDateTime &time)
{
    QFile file(rootFolder() + relativePath);
    // setFileTime needs an open file; ReadWrite creates a missing file empty before its time is
    // set.
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(time, QFileDevice::FileModificationTime);
}

QStringList FtpFixture::commands() const
{
    QFile file(m_dir.path() + QStringLiteral("/commands.log"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The log is read as written so far; with no log, for example before any start, the list is
    // empty, and blank lines are dropped.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
