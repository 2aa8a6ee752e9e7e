#pragma once

#include <QDateTime>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The loopback FTP server of tests/fixtures/ftp_server.py, started for one test.
// Users "reader"/"readpw" (read-only, home rootFolder()) and "writer"/"writepw"
// (write-only, home uploadFolder()). Ended when the object goes.
class FtpFixture
{
public:
    FtpFixture();
    ~FtpFixture();

    // Starts the server with extra options (e.g. "--refuse-login"); false with a message in
    // error() when it does not come up within a few seconds.
    bool start(const QStringList &options = {});
    void stop();

    int port() const { return m_port; }
    // The server's process, for a test that must end it from another thread.
    qint64 processId() const { return m_process.processId(); }
    QString rootFolder() const;   // ends in '/'
    QString uploadFolder() const; // ends in '/'
    QString error() const { return m_error; }

    // Writes a file below the root folder, making its folders.
    bool putFile(const QString &relativePath, const QByteArray &bytes);

    // Sets the modification time that MDTM reports for a file below the root folder.
    bool setModificationTime(const QString &relativePath, const QDateTime &time);

    // The commands the server received so far, one per entry ("CONNECT" for each connection).
    QStringList commands() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QString m_error;
};
