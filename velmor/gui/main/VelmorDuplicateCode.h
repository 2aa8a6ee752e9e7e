#pragma once

#include <QObject>

#include <memory>

class QLocalServer;
class QLockFile;

// One running copy per user. The first copy holds a lock file in the user's runtime folder and
// listens on a local socket beside it; a later copy sends the fixed token there, which makes
// the first copy restore and raise its main window, and then ends without showing a window.
class InstanceGuard : public QObject
{
    Q_OBJECT
public:
    static const QString InstanceName;

    // folder: where the lock and the socket live; empty for the user's runtime folder.
    explicit InstanceGuard(const QString &folder = QString(), QObject *parent = nullptr);
    ~InstanceGuard() override;

    // True when this process became the first instance; otherwise the running one was told to
    // come to the front (as far as it could be reached).
    bool CheckSingleInstance();
    bool isFirstInstance() const { return first; }

signals:
    // The running copy is asked to restore and raise its main window.
    void activationRequested();

private:
    bool BecomeFirstInstance();
    void ActivateFirstInstance();
    void readToken();

    QString lockPath;
    QString socketPath;
    std::unique_ptr<QLockFile> lock;
    QLocalServer *server = nullptr;
    bool first = false;
};
