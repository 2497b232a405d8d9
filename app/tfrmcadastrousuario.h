/*
 * Declares the window of the users register on top of RegisterWindow: public pointers to its input
 * widgets and datasets, overrides of the base's button steps and hooks, and private steps that
 * build the window.
 */
#pragma once

#include "app/registerwindow.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace platform {
class Query;
} // namespace platform

// The users register: who may log in, with which password, profile,
// employee, cash box and per-user flags.
class TfrmCadastroUsuario : public RegisterWindow
{
    Q_OBJECT

public:
    explicit TfrmCadastroUsuario(QWidget *owner = nullptr);

    // The widget pointers start null, so code that can run before the window is built must not
    // assume they are set.
    QLabel *lblCodigo = nullptr;
    QLineEdit *edtLogin = nullptr;
    QLineEdit *edtSenha = nullptr;
    QLineEdit *edtPerfil = nullptr;
    QComboBox *dbPerfil = nullptr;
    QLineEdit *edtDepto = nullptr;
    QComboBox *lbFunc = nullptr;
    QComboBox *lbReparticao = nullptr;
    QGroupBox *gbCaixa = nullptr;
    QLineEdit *edtCodCaixa = nullptr;
    QLabel *lblNomeCaixa = nullptr;
    QGroupBox *gbOperacoes = nullptr;
    QGroupBox *gbCustos = nullptr;
    QCheckBox *chkStatus = nullptr;
    QCheckBox *chkLiberaPreco = nullptr;
    QCheckBox *chkLiberaAtraso = nullptr;
    QCheckBox *chkAlteraJuros = nullptr;
    QCheckBox *chkAlteraCompra = nullptr;
    QCheckBox *chkExcluiPedido = nullptr;
    QCheckBox *chkAlterarLimCred = nullptr;
    QCheckBox *chkAlteraBanho = nullptr;
    QCheckBox *chkAlteraSevico = nullptr;
    QCheckBox *chkAlteraAcessorio = nullptr;
    QCheckBox *chkAlteraBruto = nullptr;
    QCheckBox *chkAlteraFolheado = nullptr;
    QCheckBox *chkAlteraKIT = nullptr;
    QCheckBox *chkDetalhesProduto = nullptr;
    QToolButton *btnCadastrosAuxiliares = nullptr;

    QLineEdit *Edit1 = nullptr;

    // Raw pointers; this class declares no destructor, so nothing here deletes the datasets.
    platform::Query *qryUsuario = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryPerfil = nullptr;
    platform::Query *qryFunc = nullptr;
    platform::Query *qryReparticao = nullptr;
    platform::Query *qryCaixa = nullptr;

    // Overrides, so a call made through RegisterWindow reaches these versions, except while the
    // base's constructor is still running.
    void btnNovoClick() override;
    void btnAlterarClick() override;
    void btnSalvarClick() override;
    void btnCancelarClick() override;
    // Not an override: the base knows nothing of this step, so it runs only where this class
    // connects or calls it.
    void edtCodCaixaExit();

protected:
    void newRowDefaults() override;
    bool validateBeforeSave() override;
    void rowPicked() override;
    void setFieldsEnabled(bool enabled) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createFields();
    void createRights();
    void createAuxiliaryMenu();
    void connectHandlers();
    // Each entry starts with the address of a check box member, so the function can store the box
    // it makes there. The list's backing array lasts only for the call; do not keep the list
    // itself.
    QGroupBox *flagGroup(const char *name, const QString &title,
                         std::initializer_list<std::tuple<QCheckBox **, const char *, const char *,
                                                          const char *>> flags);
    void layOut();
    bool passesRequiredCheck() const;
    bool refusedWithout(bool missing, const QString &message, QWidget *field);
    void showCashBoxName();
};
