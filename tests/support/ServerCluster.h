#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace tirvex::test {

// A throwaway PostgreSQL cluster of the test's own: made by initdb in a temporary folder as the user
// that runs the test, reached only by a Unix socket in that folder (no port of the machine, no
// service of it), with a libpq service file of its own set for the process. Stopped when it goes,
// also after a failed test. The server's programs refuse root: whyNot() says so then.
class ServerCluster {
public:
    ServerCluster();
    ~ServerCluster();
    ServerCluster(const ServerCluster&) = delete;
    ServerCluster& operator=(const ServerCluster&) = delete;

    // Empty when the cluster runs; else why it does not, for a QSKIP.
    QString whyNot() const { return whyNot_; }
    // A new empty database; the name of a service of the service file that reaches it.
    QString newDatabase(const QString& name);
    // A service of the service file with the lines given (a host that refuses, a missing socket).
    QString addService(const QString& name, const QString& lines);
    QString socketFolder() const;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString whyNot_;
    bool running_ = false;
    std::unique_ptr<QProcess> watch_;
};

}  // namespace tirvex::test
