// The program block: the application, the main window, the login, the
// message loop. It takes no arguments.
#include "app/logincontext.h"
#include "app/tfrmpincipal.h"
#include "platform/application.h"

int main(int argc, char **argv)
{
    platform::Application app(argc, argv);
    app.setApplicationName(QStringLiteral("Corvane - Tarvelo"));
    // The program ends when the main window closes or a login says so, not
    // when the login window, the only one shown at start, closes.
    app.setQuitOnLastWindowClosed(false);

    int result = 0;
    {
        TfrmPincipal principal;
        if (!principal.started())
            return 1;
        if (principal.ShowLogin()) {
            principal.show();
            result = app.exec();
        }
    }
    ClearLoginContext();
    return result;
}
