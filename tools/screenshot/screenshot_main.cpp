// Saves a part of the X screen into a PNG file once the screen has stopped changing there:
//   vantorcl_screenshot OUTPUT.png X Y WIDTH HEIGHT
// take-screenshot.sh uses it on the real program's window, frame included.
#include <cstdio>
#include <cstdlib>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

namespace
{

QImage Grab(QScreen& screen, int x, int y, int width, int height)
{
    return screen.grabWindow(0, x, y, width, height).toImage();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
    {
        std::fprintf(stderr, "usage: %s OUTPUT.png X Y WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
    {
        std::fprintf(stderr, "no screen\n");
        return 1;
    }
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    const int width = std::atoi(argv[4]);
    const int height = std::atoi(argv[5]);

    // The program may still be drawing what the pointer made it show: two pictures a moment
    // apart that agree are the finished one.
    QImage last = Grab(*screen, x, y, width, height);
    for (int tries = 0; tries < 50; ++tries)
    {
        QThread::msleep(100);
        QImage next = Grab(*screen, x, y, width, height);
        if (next == last)
        {
            break;
        }
        last = next;
    }
    if (last.isNull() || !last.save(QString::fromLocal8Bit(argv[1]), "PNG"))
    {
        std::fprintf(stderr, "no screenshot written\n");
        return 1;
    }
    return 0;
}
