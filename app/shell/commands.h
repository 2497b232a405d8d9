#pragma once

#include "app/handoffs.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>
#include <span>
#include <vector>

class QAction;
class QMenuBar;
class QWidget;
class TActionList;

namespace platform {
class Query;
}

// The main window's commands are data: name, caption, category, rights
// column, window class and the check made before opening. A command is
// enabled while its right allows it and its window is registered, so a new
// screen shows up in the menus by registering itself; other windows bind
// their buttons to an action through the main window's Action1. A menu item
// no rights column gates can still be narrowed (administratorOnly,
// financialOnly).
namespace shell {

enum class Category { Cadastros, Operacoes, Relatorios, Analises, Integracoes };

// The label of a category in the action list ("Operações", ...).
QString categoryText(Category category);

// What a command checks before it opens its window.
enum class Gate {
    None,
    OldAssemblyModel,    // refuses while the parameters use the new assembly model
    NewAssemblyModel,    // refuses while they use the old one
    AssemblyModelWindow, // opens the window of the model the parameters use
    NegotiatedInvoice,   // needs the company as customer and the consolidated CFOP
    LoadSalesperson,     // needs a load chosen with its salesperson
    PriceRelease,        // marks the sale prices as released first
};

// The control a command's update rule enables: the action itself, or (for
// AnDARF) its menu item DARF1, which leaves the action always enabled.
enum class RuleTarget { Action, MenuItem };

// One command of the main window's action list.
struct Command
{
    QStringView name;
    Category category;
    QStringView caption;
    QStringView window; // the window class it opens
    QStringView right;  // its rights column; empty: no update rule, always enabled
    Gate gate = Gate::None;
    QStringView otherWindow = {}; // AssemblyModelWindow: the old model's window
    RuleTarget ruleTarget = RuleTarget::Action;

    bool guarded() const { return !right.isEmpty(); }
};

// Every command, in the action list's order.
std::span<const Command> commands();
const Command *findCommand(QStringView name);

// The logged-in user's row joined with his profile, as the update rules read
// it. The default row is nobody's: no right is granted.
class RightsRow
{
public:
    RightsRow() = default;
    // The current row of QueryLogin; a closed or empty dataset is nobody's row.
    static RightsRow fromDataset(const platform::Query &row);

    // Sets a column (an SQL null is an invalid QVariant) and makes the row a user's.
    void set(const QString &column, const QVariant &value);
    bool loggedIn() const { return m_loggedIn; }
    // The column's text (a null reads as the empty text); nothing when the
    // row has no such column. Column names ignore case, as the server does.
    std::optional<QString> text(QStringView column) const;

private:
    bool m_loggedIn = false;
    QHash<QString, QString> m_values; // by lower-case column name
};

// The state a command's update rule gives to its control: enabled exactly
// while the rights column holds "S". `current` is the state kept when the
// row lacks the column and the rule tolerates that (CadMoedas); any other
// rule refuses a missing column.
bool ruleEnabled(const RightsRow &row, const Command &command, bool current = true);
// The action's own state by its rights (before its window is looked at).
bool actionEnabled(const RightsRow &row, const Command &command, bool current = true);
// Whether the command's window is in the program: until then it stays disabled.
bool windowAvailable(const Command &command);

// Gates that live outside the action list.
bool sqlConsoleAllowed(const QString &userCode);         // the administrator, code "1"
bool massPriceChangeAllowed(const QString &profileCode); // the administrator profile "1"

// What the commands need of the main window.
struct CommandHost
{
    QWidget *owner = nullptr;              // owner of every window a command opens
    platform::Query *parameters = nullptr; // qryParametros
    platform::Query *rights = nullptr;     // QueryLogin
};

// Runs a command: its gate, then its window, modally, owned by the host.
void runCommand(const Command &command, const CommandHost &host);

// Gives the action list every command, with its execute handler and update
// rule; a command whose window is not in the program stays disabled.
void defineCommands(TActionList &list, const CommandHost &host);

// Menu items with handlers of their own.
struct MenuHandler
{
    QStringView item;    // the item's name
    QStringView handler; // the handler's name
    QStringView caption;
    QStringView window;             // the window it opens; empty: the main window handles it
    QStringView followsRight = {};  // an action whose enabled state it takes
    bool administratorOnly = false; // does nothing unless the user's code is "1"
    // Refused unless the user's profile shows financial figures (mensagensfinanc "S").
    bool financialOnly = false;
};
std::span<const MenuHandler> menuHandlers();

// The main menu as data.
struct MenuNode
{
    enum class Kind { Submenu, Action, Handler, Separator };
    Kind kind;
    QStringView name;    // Submenu, Handler: the item's name; Action: the action
    QStringView caption; // Submenu: its caption; Action: its own caption, if any
    bool visible = true;
    QStringView itemName = {}; // an Action item that is a control of its own (DARF1)
    std::vector<MenuNode> children = {};
};
const std::vector<MenuNode> &mainMenuTree();

// Builds the main menu from the data under `bar`. Items bound to an action
// follow it; items with a caption, name or visibility of their own are
// controls of their own that run the action. Handler items run their
// handler from menuHandlers(); those without a window (Logoff1, Sair1) are
// left for the main window to connect. Returns the items by name.
QHash<QString, QAction *> buildMainMenu(QMenuBar *bar, TActionList &list, const CommandHost &host);

// The account-holders register, called directly by the cheque data dialog
// when the holder typed is not registered, whatever the right CadCorrentista.
// A holder's CPF or CNPJ already typed starts a new holder with it.
void CadCorrentistaExecute(const CommandHost &host, const NewHolder &holder = {});

} // namespace shell
