#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "platform/windowregistry.h"

#include <QString>
#include <QStringView>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// One level of the accounting plan below the roots: what a level window lists
// and writes.
struct AccountLevel
{
    int level = 1; // 1 to 4
    const char *objectName;
    const char *caption;
    const char *listName;    // qryN1 ... qryN4
    const char *table;       // cadcontacontabilnv1 ...
    const char *codeField;   // CodContaN1 ...
    const char *parentField; // CodConta (the root) at level 1, the level above's code below
    QStringView child = {};  // the window the list opens; empty at the last level
    bool enterOpensChild = false; // besides the double click
};

// The window of a level of the accounting plan: the accounts under the parent
// its opener chose, new accounts numbered on from their parent's code, and
// their descriptions edited in an entry panel that closes only once the user
// confirms saving or cancelling. Accounts are never deleted here.
class AccountLevelWindow : public TfrmModelo, public platform::Takes<AccountingParent>
{
    Q_OBJECT

public:
    void prepare(const AccountingParent &parent) override;

    QLabel *lblConta = nullptr; // the parent's description
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *CadastrarContaContbil1 = nullptr;
    QAction *EditarDescriaodaContaContbil1 = nullptr;
    QFrame *Panel3 = nullptr; // the entry panel
    QLabel *Panel4 = nullptr; // its title
    QLabel *lblCodigo = nullptr;
    QLineEdit *DBEdit1 = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *tblConta = nullptr;

    void CadastrarContaContbil1Click();
    void EditarDescriaodaContaContbil1Click();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();
    void DBGrid1DblClick();

    bool entering() const;

protected:
    AccountLevelWindow(QWidget *owner, const AccountLevel &level);

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void enter(const QString &title);
    void leave();
    void openAccount(const QString &code);
    bool codeTaken(const QString &code);
    void takeFreeCode(platform::Query &q);

    AccountLevel m_level;
    AccountingParent m_parent;
    QString m_offeredTaken; // the code offered, saved meanwhile by another workstation
};
