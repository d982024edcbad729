#include <QVariantMap>

#include "platform/Application.h"
#include "platform/ApplicationDelegate.h"
#include "platform/Window.h"

#include <memory>

namespace {

// Opens the phone window; the screens arrive with the app shell.
class StartupDelegate : public ApplicationDelegate
{
public:
    bool didFinishLaunching(const QVariantMap &) override
    {
        Window::instance();
        return true;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    return Application::main(argc, argv, [] { return std::make_unique<StartupDelegate>(); });
}
