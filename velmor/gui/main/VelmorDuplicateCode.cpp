#include "VelmorDuplicateCode.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace
{
const QByteArray ActivateToken = QByteArrayLiteral("VELMOR-ACTIVATE\n");
}

const QString InstanceGuard::InstanceName =
    QStringLiteral("Velmor - Ocena ryzyka zawodowego na stanowisku");

InstanceGuard::InstanceGuard(const QString &folder, QObject *parent) : QObject(parent)
{
    QString base = folder;
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    QDir().mkpath(base);
    lockPath = QDir(base).filePath(InstanceName + QStringLiteral(".lock"));
    socketPath = QDir(base).filePath(InstanceName + QStringLiteral(".socket"));
}

InstanceGuard::~InstanceGuard()
{
    if (server)
        server->close();
}

bool InstanceGuard::CheckSingleInstance()
{
    first = BecomeFirstInstance();
    if (!first)
        ActivateFirstInstance();
    return first;
}

bool InstanceGuard::BecomeFirstInstance()
{
    lock = std::make_unique<QLockFile>(lockPath);
    // The lock lives as long as the program; a lock left by a crashed copy is recognised by its
    // dead process and taken over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        const bool heldByAnother = lock->error() == QLockFile::LockFailedError;
        lock.reset();
        // A lock file that cannot be made at all leaves the program unguarded, not unusable.
        return !heldByAnother;
    }
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketPath); // a socket left behind by a crashed copy
    if (server->listen(socketPath))
        connect(server, &QLocalServer::newConnection, this, &InstanceGuard::readToken);
    return true;
}

void InstanceGuard::ActivateFirstInstance()
{
    // The first copy may still be setting up its socket: try for a short while.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(500)) {
            socket.write(ActivateToken);
            socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return;
        }
        QThread::msleep(50);
    }
}

void InstanceGuard::readToken()
{
    while (QLocalSocket *socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto handle = [this, socket] {
            // Anything but the one token is ignored; a peer cannot send more than that.
            if (socket->bytesAvailable() > ActivateToken.size()) {
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < ActivateToken.size())
                return;
            if (socket->readAll() == ActivateToken)
                emit activationRequested();
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        handle();
    }
}
