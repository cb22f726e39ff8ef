// Draws the icon (PNG and Windows icon) and the splash picture (JPEG) into the first folder
// named on the command line, and the icon at the desktops' other sizes (PNG) and as a
// scalable picture (SVG) into the second.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>
#include <cstdlib>

#include "tools/artwork/desktop_icons.h"
#include "tools/artwork/ico_writer.h"
#include "tools/artwork/icon_art.h"
#include "tools/artwork/splash_art.h"

namespace
{

bool Save(const QImage& image, const QString& path, const char* format, int quality)
{
    // The format is explicit, so the path's ending does not choose it. PNG stays lossless at any
    // quality; only JPEG loses detail.
    QImageWriter writer(path, format);
    writer.setQuality(quality);
    if (!writer.write(image))
    {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

bool SaveBytes(const QByteArray& bytes, const QString& path)
{
    QFile file(path);
    // A short write counts as failure, and truncating drops the tail of a longer old file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Text needs a GUI application; no window is ever shown.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    QGuiApplication app(argc, argv);
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <pictures folder> <desktop icons folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QDir desktop(QString::fromLocal8Bit(argv[2]));

    const QImage icon = vantorcl::artwork::DrawIcon();
    const QImage splash = vantorcl::artwork::DrawSplash(icon);
    const bool ok = Save(icon, out.filePath(QStringLiteral("icon.png")), "png", 100) &&
                    SaveBytes(vantorcl::artwork::EncodeIco(icon),
                              out.filePath(QStringLiteral("vantorcl.ico"))) &&
                    Save(splash, out.filePath(QStringLiteral("splash.jpg")), "jpeg", 92) &&
                    SaveBytes(vantorcl::artwork::IconSvg(icon),
                              desktop.filePath(QStringLiteral("scalable.svg")));
    if (!ok)
    {
        return 1;
    }
    for (const int size : vantorcl::artwork::DesktopIconSizes())
    {
        // Lossless at any quality; 0 compresses the most.
        const QString name = QStringLiteral("%1x%1.png").arg(size);
        if (!Save(vantorcl::artwork::ScaleIcon(icon, size), desktop.filePath(name), "png", 0))
        {
            return 1;
        }
    }
    return 0;
}
