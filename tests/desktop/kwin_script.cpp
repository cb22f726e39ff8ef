#include "tests/desktop/kwin_script.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include "tests/desktop/x_desktop.h"

namespace vantorcl::testing
{
namespace
{

constexpr char kService[] = "org.vantorcl.KWinReports";

// Receives the script's reports on the session bus.
class Reports final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vantorcl.KWinReports")

public:
    QStringList texts;
    bool ended = false;

public slots:
    void Report(const QString& text)
    {
        if (text == QLatin1String("end"))
        {
            ended = true;
        }
        else
        {
            texts.append(text);
        }
    }
};

} // namespace

bool UnderKWin()
{
    return qEnvironmentVariable("VANTORCL_COMPOSITOR") == QLatin1String("kwin");
}

QStringList RunKWinScript(const QString& script)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Registered for the rest of the run: the bus drops a name a little after it is let go.
    static Reports* reports = nullptr;
    if (reports == nullptr)
    {
        reports = new Reports;
        if (!bus.registerService(QLatin1String(kService)) ||
            !bus.registerObject(QStringLiteral("/"), reports, QDBusConnection::ExportAllSlots))
        {
            return {};
        }
    }
    reports->texts.clear();
    reports->ended = false;
    const QString preamble =
        QStringLiteral("const ownPid = %1;\n"
                       "function report(text) { callDBus('%2', '/', '%2', 'Report', "
                       "String(text)); }\n")
            .arg(QCoreApplication::applicationPid())
            .arg(QLatin1String(kService));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("script.js"));
    QFile file(path);
    QStringList result;
    if (file.open(QIODevice::WriteOnly))
    {
        file.write((preamble + QStringLiteral("try {\n") + script +
                    QStringLiteral("\n} catch (e) { report('error: ' + e); }\nreport('end');\n"))
                       .toUtf8());
        file.close();
        QDBusInterface scripting(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                                 QStringLiteral("org.kde.kwin.Scripting"), bus);
        // A name of its own each time: kwin lets a script's name go a little after unloading.
        static int scripts = 0;
        const QString name = QStringLiteral("vantorcl-test-%1").arg(++scripts);
        const QDBusReply<int> id = scripting.call(QStringLiteral("loadScript"), path, name);
        if (id.isValid() && id.value() >= 0)
        {
            scripting.call(QStringLiteral("start"));
            // The script's calls come back through this process's event loop.
            if (QTest::qWaitFor([&] { return reports->ended; }, kDesktopDeadlineMs))
            {
                result = reports->texts;
            }
        }
        scripting.call(QStringLiteral("unloadScript"), name);
    }
    return result;
}

} // namespace vantorcl::testing

#include "kwin_script.moc"
