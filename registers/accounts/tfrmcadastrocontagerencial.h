#pragma once

#include "app/registerwindow.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The management accounts: each in a group and tied to a postable account of
// the accounting plan; the list narrows by the beginning of the name and
// prints. An account still named by titles or by the parameters is not deleted.
class TfrmCadastroContaGerencial : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmCadastroContaGerencial(QWidget *owner = nullptr);

    platform::Query *qryGrupo = nullptr;  // the group of the code typed
    platform::Query *qryGrupos = nullptr; // the groups by name, for the combo
    platform::Query *qryVer = nullptr;    // the accounting account of the code typed

    QLabel *lblCodigo = nullptr;
    QLineEdit *edtCodConta = nullptr; // the group's code
    QLabel *lblGrupo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QGroupBox *rgDespesa = nullptr;
    QGroupBox *rgFixa = nullptr;
    QLineEdit *edtCodContaContabil = nullptr;
    QLabel *lblContaContabil = nullptr;
    QLineEdit *DBEdit5 = nullptr; // the group of the list's current row
    QComboBox *lkGrupoConta = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;

    void btnSalvarClick() override;
    void btnCancelarClick() override;
    void btnExcluirClick() override;
    void DBEdit5Change();
    void edtCodContaExit();
    void edtCodContaContabilExit();
    void lkGrupoContaMouseActivate();
    void SpeedButton2Click();

    // What still points at a management account and keeps it from deletion.
    static QList<Reference> references();

protected:
    ButtonStates buttonStates(Mode mode) const override;
    void newRowDefaults() override;
    bool validateBeforeSave() override;
    void rowPicked() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showGroup(bool tellWhenMissing);
    void showAccountingAccount();
};
