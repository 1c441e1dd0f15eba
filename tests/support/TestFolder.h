#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tirvex::test {

inline const QString kAdminUser = QStringLiteral("admin");
inline const QString kAdminPassword = QStringLiteral("secret");

// A fresh program folder with an installed database, opened as the session's connection.
// The first folder of a test run is installed; later ones copy its files (installing hashes a password).
// Why the tests cannot run on the server engine they were asked to (TIRVEX_TEST_ENGINE=postgresql):
// empty when they can, or when they run on the file.
QString serverEngineSkip();

class TestFolder {
public:
    explicit TestFolder(bool openConnection = true);
    ~TestFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const;
    QString key() const;

private:
    QTemporaryDir dir_;
};

}  // namespace tirvex::test
