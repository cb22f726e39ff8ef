#include "startup.h"

#include "form2.h"
#include "form3.h"
#include "form_runtime.h"
#include "frm_about.h"

namespace vantorcl
{

FrmSplash* StartProgram(FormRuntime& runtime, int splashIntervalMs)
{
    auto showMain = [&runtime]
    {
        // Loading the main window runs its opening: caption, fill rule, maybe a message.
        auto* main = new Form2(runtime);
        main->SetHelpWindows([&runtime](QWidget* owner) { ShowPlayabilityLegend(runtime, owner); },
                             [&runtime](QWidget* owner) { ShowAboutBox(runtime, owner); });
        main->show();
    };
    auto* splash = new FrmSplash(runtime, showMain, splashIntervalMs);
    splash->show();
    return splash;
}

} // namespace vantorcl
