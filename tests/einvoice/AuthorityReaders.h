#pragma once

// The tax authority's published files and the outside readers that judge our documents with them:
// the JDK's validator on the UBL schema, Saxon on the rule files, xmllint and openssl for the hash.

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <QXmlStreamReader>

#include "Tools.h"

namespace tirvex::test {

// The authority's data folder: TIRVEX_ZATCA_DATA, else ../shared/zatca beside the checkout.
inline QString zatcaData() {
    const QString named = qEnvironmentVariable("TIRVEX_ZATCA_DATA");
    if (!named.isEmpty()) return named;
    return QDir::cleanPath(qEnvironmentVariable("TIRVEX_SOURCE_DIR") + QStringLiteral("/../shared/zatca"));
}

inline bool haveZatcaData() { return QFileInfo::exists(zatcaData() + QStringLiteral("/Rules/schematrons")); }

inline QString saxonJar() { return QStringLiteral("/usr/share/java/Saxon-HE.jar"); }

// Skips the test where the authority's files or the readers are absent, saying which; under CI
// (the variable CI set) their absence fails instead.
#define REQUIRE_AUTHORITY_READERS()                                                                           \
    do {                                                                                                      \
        QString missing;                                                                                      \
        if (!tirvex::test::haveZatcaData())                                                                   \
            missing = QStringLiteral("the tax authority's data (set TIRVEX_ZATCA_DATA or put it at %1)")     \
                          .arg(tirvex::test::zatcaData());                                                    \
        else if (!QFileInfo::exists(tirvex::test::saxonJar()))                                                \
            missing = QStringLiteral("Saxon HE (libsaxonhe-java)");                                           \
        else if (QStandardPaths::findExecutable(QStringLiteral("java")).isEmpty())                            \
            missing = QStringLiteral("java (default-jre-headless)");                                          \
        if (!missing.isEmpty()) {                                                                             \
            if (qEnvironmentVariableIsSet("CI")) QFAIL(qPrintable(QStringLiteral("missing: ") + missing));    \
            QSKIP(qPrintable(QStringLiteral("missing: ") + missing));                                         \
        }                                                                                                     \
    } while (false)

inline QString einvoiceTestFile(const QString& name) {
    return qEnvironmentVariable("TIRVEX_SOURCE_DIR") + QStringLiteral("/tests/einvoice/") + name;
}

// The JDK validator's verdict on each file: "OK" or the reason it is invalid.
inline QMap<QString, QString> schemaVerdicts(const QStringList& files) {
    QStringList args{einvoiceTestFile(QStringLiteral("UblSchemaCheck.java")),
                     zatcaData() + QStringLiteral("/Schemas/xsds/UBL2.1/xsd/maindoc/UBL-Invoice-2.1.xsd")};
    args += files;
    const ToolRun run = runTool(QStringLiteral("java"), args);
    QMap<QString, QString> verdicts;
    for (const QString& line : QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts)) {
        for (const QString& file : files) {
            if (line == QStringLiteral("OK ") + file) verdicts[file] = QStringLiteral("OK");
            else if (line.startsWith(QStringLiteral("INVALID ") + file + u':')) verdicts[file] = line;
        }
    }
    for (const QString& file : files)
        if (!verdicts.contains(file)) verdicts[file] = QStringLiteral("no verdict: ") + run.text() + QString::fromUtf8(run.err);
    return verdicts;
}

// One rule the SVRL report says failed: its id and its flag (error or warning).
struct FailedRule {
    QString id;
    QString flag;
    QString text;
};

// Saxon runs the rule file over every file of `folder` at once; each file's failed rules.
inline QMap<QString, QList<FailedRule>> ruleFailures(const QString& folder, const QString& rules, const QString& out) {
    QDir().mkpath(out);
    const ToolRun run = runTool(QStringLiteral("java"),
                                {QStringLiteral("-cp"), saxonJar(), QStringLiteral("net.sf.saxon.Transform"),
                                 QStringLiteral("-s:") + folder, QStringLiteral("-xsl:") + rules, QStringLiteral("-o:") + out});
    QMap<QString, QList<FailedRule>> failures;
    for (const QFileInfo& report : QDir(out).entryInfoList({QStringLiteral("*.xml")}, QDir::Files)) {
        QList<FailedRule>& list = failures[report.fileName()];
        QXmlStreamReader svrl(readFile(report.filePath()));
        while (!svrl.atEnd()) {
            if (svrl.readNext() == QXmlStreamReader::StartElement && svrl.name() == QLatin1String("failed-assert")) {
                FailedRule rule{svrl.attributes().value(QLatin1String("id")).toString(),
                                svrl.attributes().value(QLatin1String("flag")).toString(), {}};
                while (!(svrl.readNext() == QXmlStreamReader::EndElement && svrl.name() == QLatin1String("failed-assert"))
                       && !svrl.atEnd())
                    if (svrl.isStartElement() && svrl.name() == QLatin1String("text")) rule.text = svrl.readElementText();
                list.append(rule);
            }
        }
    }
    if (!run.ok()) failures[QStringLiteral("<saxon>")].append({QStringLiteral("run"), QStringLiteral("error"), run.text()});
    return failures;
}

// The invoice hash as computed outside: Saxon drops the three parts, xmllint canonicalises (XML
// 1.1), openssl takes the SHA-256; base64.
inline QByteArray outsideHash(const QString& file, const QString& scratch) {
    const ToolRun drop = runTool(QStringLiteral("java"),
                                 {QStringLiteral("-cp"), saxonJar(), QStringLiteral("net.sf.saxon.Transform"),
                                  QStringLiteral("-s:") + file, QStringLiteral("-xsl:") + einvoiceTestFile(QStringLiteral("drop-stamp.xsl")),
                                  QStringLiteral("-o:") + scratch});
    if (!drop.ok()) return "<saxon failed: " + drop.err + '>';
    const ToolRun canonical = runTool(QStringLiteral("xmllint"), {QStringLiteral("--c14n11"), scratch});
    if (!canonical.ok()) return "<xmllint failed: " + canonical.err + '>';
    const ToolRun digest = runTool(QStringLiteral("openssl"), {QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-binary")},
                                   canonical.out);
    return digest.ok() ? digest.out.toBase64() : "<openssl failed>";
}

}  // namespace tirvex::test
