#pragma once

#include "app/tfrmmodelo.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace platform {
class DBGrid;
class Query;
} // namespace platform

// The users register: who may log in, with which password, profile,
// employee, cash box and per-user flags.
class TfrmCadastroUsuario : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmCadastroUsuario(QWidget *owner = nullptr);

    QPushButton *btnNovo = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;

    QTabWidget *PageControl1 = nullptr;
    QWidget *tsDetalhes = nullptr;
    QWidget *tsListagem = nullptr;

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
    platform::DBGrid *DBGrid1 = nullptr;

    platform::Query *qryUsuario = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryPerfil = nullptr;
    platform::Query *qryFunc = nullptr;
    platform::Query *qryReparticao = nullptr;
    platform::Query *qryCaixa = nullptr;

    void Edit1Change();
    void DBGrid1DblClick();
    void btnNovoClick();
    void btnAlterarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();
    void edtCodCaixaExit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createDetails();
    void createList();
    void layoutControls();
    void connectControls();
    void FormCreate();

    void setButtons(bool editing);
    void setFieldsEnabled(bool enabled);
    QList<QWidget *> dataFields() const;
    QList<QWidget *> checkedFields() const;
    bool passesRequiredCheck() const;
    void showCashBoxName();

    QList<QCheckBox *> m_flags;
};
