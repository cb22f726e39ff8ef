/*
 * Puts the program's own accessible interfaces in front of Qt's for chosen widgets.
 * UseOwnAccessible records a maker and marks the widget with its place in the list; when Qt later
 * asks Factory for that widget's interface, Factory has Qt make its own and hands both to the
 * maker. The resulting wrapper looks Qt's interface up by id at each request and forwards to it,
 * or gives an empty answer once it is gone. The maker list and the re-entry flag are plain
 * statics, so the calls belong on the GUI thread.
 */
#include "ui/runtime/wrapped_accessible.h"

#include <vector>

#include <QColor>
#include <QVariant>

namespace vantorcl
{

WrappedAccessible::WrappedAccessible(QWidget& widget, QAccessibleInterface& qts)
    : m_widget(&widget), m_qtsId(QAccessible::uniqueId(&qts))
{
}

// The wrapper takes Qt's interface with it; deleting by id also clears the cache's entry.
WrappedAccessible::~WrappedAccessible()
{
    // An id the cache no longer holds is passed over.
    QAccessible::deleteAccessibleInterface(m_qtsId);
}

bool WrappedAccessible::isValid() const
{
    const QAccessibleInterface* qts = Qts();
    // The QPointer turns null by itself once the widget is destroyed.
    return m_widget != nullptr && qts != nullptr && qts->isValid();
}

QWindow* WrappedAccessible::window() const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->window() : nullptr;
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
WrappedAccessible::relations(QAccessible::Relation match) const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->relations(match)
                          : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
}

QAccessibleInterface* WrappedAccessible::focusChild() const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->focusChild() : nullptr;
}

QAccessibleInterface* WrappedAccessible::childAt(int x, int y) const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->childAt(x, y) : nullptr;
}

QAccessibleInterface* WrappedAccessible::parent() const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->parent() : nullptr;
}

QAccessibleInterface* WrappedAccessible::child(int index) const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->child(index) : nullptr;
}

int WrappedAccessible::childCount() const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->childCount() : 0;
}

int WrappedAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const QAccessibleInterface* qts = Qts();
    // -1 is Qt's own answer for an interface that is not a child.
    return qts != nullptr ? qts->indexOfChild(child) : -1;
}

QString WrappedAccessible::text(QAccessible::Text t) const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->text(t) : QString();
}

void WrappedAccessible::setText(QAccessible::Text t, const QString& text)
{
    if (QAccessibleInterface* qts = Qts())
    {
        qts->setText(t, text);
    }
}

QRect WrappedAccessible::rect() const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->rect() : QRect();
}

QAccessible::Role WrappedAccessible::role() const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->role() : QAccessible::NoRole;
}

QAccessible::State WrappedAccessible::state() const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->state() : QAccessible::State();
}

QColor WrappedAccessible::foregroundColor() const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->foregroundColor() : QColor();
}

QColor WrappedAccessible::backgroundColor() const
{
    const QAccessibleInterface* qts = Qts();
    return qts != nullptr ? qts->backgroundColor() : QColor();
}

void* WrappedAccessible::interface_cast(QAccessible::InterfaceType type)
{
    QAccessibleInterface* qts = Qts();
    // The pointer belongs to Qt's object, so calls made through it do not come back through a
    // subclass's overrides.
    return qts != nullptr ? qts->interface_cast(type) : nullptr;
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

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (g_makingQts || widget == nullptr)
    {
        return nullptr;
    }
    // An unset property reads as 0 and so gives -1, which the next test turns away; the first
    // maker is stored as 1 and gives place 0.
    const int place = widget->property(kMakerProperty).toInt() - 1;
    if (place < 0 || place >= static_cast<int>(Makers().size()))
    {
        return nullptr;
    }
    // The query below comes back into this factory for the same widget; without the flag it would
    // recurse without end.
    g_makingQts = true;
    QAccessibleInterface* qts = QAccessible::queryAccessibleInterface(widget);
    g_makingQts = false;
    if (qts == nullptr)
    {
        return nullptr;
    }
    return Makers()[static_cast<std::size_t>(place)](*widget, *qts);
}

} // namespace

void UseOwnAccessible(QWidget& widget, AccessibleMaker make)
{
    // A function-local static is initialised once, so the factory is installed on the first call
    // only.
    static const bool installed = []
    {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
    std::vector<AccessibleMaker>& makers = Makers();
    std::size_t place = 0;
    // A maker already listed is reused, so the list grows with distinct makers, not with widgets;
    // nothing is removed, so stored places stay right.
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
