#include "ui/runtime/blocked_window_clicks.h"

#include <QGuiApplication>

#ifdef VANTORCL_WITH_XCB
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QWindow>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>

#include "ui/runtime/modal_block.h"
#endif

namespace vantorcl
{

#ifdef VANTORCL_WITH_XCB

namespace
{

// The start of an XInput 2 device event (its protocol's DeviceEvent), through the window it is
// reported to; Qt takes the mouse's buttons through XInput 2 where the server has it.
struct XInputDeviceEvent
{
    std::uint8_t responseType;
    std::uint8_t extension;
    std::uint16_t sequence;
    std::uint32_t length;
    std::uint16_t eventType;
    std::uint16_t deviceId;
    std::uint32_t time;
    std::uint32_t detail;
    xcb_window_t root;
    xcb_window_t event;
};
static_assert(offsetof(XInputDeviceEvent, event) == 24, "the protocol's layout");
constexpr std::uint16_t kXInputButtonPress = 4;
constexpr std::uint16_t kXInputButtonRelease = 5;

class BlockedWindowClicks final : public QAbstractNativeEventFilter
{
public:
    explicit BlockedWindowClicks(xcb_connection_t* connection)
    {
        static constexpr char kXInput[] = "XInputExtension";
        const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
            xcb_query_extension_reply(
                connection,
                xcb_query_extension(connection, static_cast<std::uint16_t>(std::strlen(kXInput)),
                                    kXInput),
                nullptr),
            &std::free);
        if (reply != nullptr && reply->present != 0)
        {
            m_xinput = reply->major_opcode;
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
        {
            return false;
        }
        // Press and release alike, so that Qt never sees half a click.
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & ~0x80)
        {
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
            return Blocked(static_cast<const xcb_button_press_event_t*>(message)->event);
        case XCB_GE_GENERIC:
        {
            const auto* device = static_cast<const XInputDeviceEvent*>(message);
            return m_xinput != 0 && device->extension == m_xinput &&
                   (device->eventType == kXInputButtonPress ||
                    device->eventType == kXInputButtonRelease) &&
                   Blocked(device->event);
        }
        default:
            return false;
        }
    }

private:
    static bool Blocked(xcb_window_t id)
    {
        for (const QWindow* window : QGuiApplication::allWindows())
        {
            if (window->handle() != nullptr && static_cast<xcb_window_t>(window->winId()) == id)
            {
                return BlockedByModalWindow(*window);
            }
        }
        return false;
    }

    std::uint8_t m_xinput = 0;
};

} // namespace

void KeepClicksOffBlockedWindows()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
    {
        return;
    }
    static BlockedWindowClicks* filter = nullptr;
    if (filter == nullptr)
    {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr)
        {
            return;
        }
        filter = new BlockedWindowClicks(x11->connection());
        QCoreApplication::instance()->installNativeEventFilter(filter);
        // Goes with the application, which tests make again.
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed,
                         []
                         {
                             delete filter;
                             filter = nullptr;
                         });
    }
}

#else

void KeepClicksOffBlockedWindows() {}

#endif

} // namespace vantorcl
