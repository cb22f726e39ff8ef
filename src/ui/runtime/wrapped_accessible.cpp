#include "ui/runtime/wrapped_accessible.h"

#include <vector>

#include <QVariant>

#include "ui/runtime/plain_widget_accessible.h"

namespace vantorcl
{

WrappedAccessible::WrappedAccessible(QWidget& widget, QAccessibleInterface& qts)
    : ForwardingAccessible(&widget, QAccessible::uniqueId(&qts))
{
}

WrappedAccessible::~WrappedAccessible()
{
    // An id the cache no longer holds is passed over.
    QAccessible::deleteAccessibleInterface(QtsId());
}

namespace
{

constexpr const char* kMakerProperty = "vantorclOwnAccessible";

// The makers in use; a widget's property holds its maker's place here, plus one.
std::vector<AccessibleMaker>& Makers()
{
    static std::vector<AccessibleMaker> makers;
    return makers;
}

// Set while Qt's own interface for a marked widget is made, so that this factory lets Qt
// answer.
bool g_makingQts = false;

// Whether every widget without an interface of its own gets the plain one.
bool g_everyWidget = false;

QAccessibleInterface* MakePlainWidgetAccessible(QWidget& widget, QAccessibleInterface& qts)
{
    return new PlainWidgetAccessible(widget, qts);
}

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (g_makingQts || widget == nullptr)
    {
        return nullptr;
    }
    const int place = widget->property(kMakerProperty).toInt() - 1;
    const bool marked = place >= 0 && place < static_cast<int>(Makers().size());
    if (!marked && !g_everyWidget)
    {
        return nullptr;
    }
    g_makingQts = true;
    QAccessibleInterface* qts = QAccessible::queryAccessibleInterface(widget);
    g_makingQts = false;
    if (qts == nullptr)
    {
        return nullptr;
    }
    const AccessibleMaker make =
        marked ? Makers()[static_cast<std::size_t>(place)] : &MakePlainWidgetAccessible;
    return make(*widget, *qts);
}

void InstallFactory()
{
    static const bool installed = []
    {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

} // namespace

void UseAccessibleScreenPixels()
{
    if (VANTORCL_ACCESSIBLE_IN_QT_PIXELS)
    {
        g_everyWidget = true;
        InstallFactory();
    }
}

void UseOwnAccessible(QWidget& widget, AccessibleMaker make)
{
    InstallFactory();
    std::vector<AccessibleMaker>& makers = Makers();
    std::size_t place = 0;
    while (place < makers.size() && makers[place] != make)
    {
        ++place;
    }
    if (place == makers.size())
    {
        makers.push_back(make);
    }
    widget.setProperty(kMakerProperty, static_cast<int>(place) + 1);
}

} // namespace vantorcl
