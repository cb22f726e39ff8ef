#include "ui/runtime/loaded_forms.h"

#include <algorithm>

namespace vantorcl
{

void LoadedForms::Add(QWidget* form)
{
    if (form == nullptr || Contains(form))
    {
        return;
    }
    m_forms.emplace_back(form);
    QObject::connect(form, &QObject::destroyed, form, [this, form] { Remove(form); });
}

int LoadedForms::Count() const
{
    return static_cast<int>(m_forms.size());
}

QWidget* LoadedForms::At(int number) const
{
    if (number < 0 || number >= Count())
    {
        return nullptr;
    }
    return m_forms[static_cast<std::size_t>(number)];
}

bool LoadedForms::Contains(const QWidget* form) const
{
    return std::any_of(m_forms.begin(), m_forms.end(),
                       [form](const QPointer<QWidget>& f) { return f.data() == form; });
}

void LoadedForms::Unload(QWidget* form)
{
    if (form == nullptr || !Contains(form))
    {
        return;
    }
    Remove(form);
    // Hidden at once; destroyed later, since the caller may be one of the form's own
    // handlers still running.
    form->hide();
    form->deleteLater();
}

void LoadedForms::Remove(const QObject* form)
{
    // Compare addresses only: a form being destroyed is no longer a QWidget.
    std::erase_if(m_forms, [form](const QPointer<QWidget>& f)
                  { return f.isNull() || static_cast<const QObject*>(f.data()) == form; });
}

} // namespace vantorcl
