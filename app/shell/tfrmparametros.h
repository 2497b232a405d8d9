#pragma once

#include "app/tfrmmodelo.h"

#include <QList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace platform {
class Query;
}

// The company's parameters: the switches, margins and limits the manager
// changes, and on three pages more the accounts, species, codes, invoice and
// NF-e settings the other windows read, so that each refusal for a missing
// one names a field the manager finds here and a company of its own sets
// every one from this window. It edits the first parameters row,
// and the first company row alongside it.
class TfrmParametros : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmParametros(QWidget *owner = nullptr);

    platform::Query *qryParametros = nullptr;
    platform::Query *qryEmpresa = nullptr;
    // The lists the code fields of the other pages choose from.
    platform::Query *qryContas = nullptr;
    platform::Query *qryMoedas = nullptr;
    platform::Query *qryBancos = nullptr;
    platform::Query *qryLayouts = nullptr;

    QPushButton *sbConsultarDolar = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnMassa = nullptr;
    QPushButton *btnCadSecao = nullptr;

    QTabWidget *PageControl1 = nullptr;
    QWidget *tsParametrosGerais = nullptr;

    QLineEdit *dbedtVlOuroCompra = nullptr;
    QLineEdit *dbedtVlDolar = nullptr;
    QLineEdit *dbedtIndice = nullptr;
    QGroupBox *gbPercentuais = nullptr;
    QLineEdit *dbedtMgLucro = nullptr;
    QLineEdit *dbedtMgLucroBruto = nullptr;
    QLineEdit *dbedtMgLucroAcessorio = nullptr;
    QLineEdit *dbedtMarkupKit = nullptr;
    QLineEdit *dbedtMarkupForYou = nullptr;
    QLineEdit *dbedtMinLucroFolheado = nullptr;
    QLineEdit *dbedtMinLucroBruto = nullptr;
    QLineEdit *dbedtMinLucroAcessorio = nullptr;
    QLineEdit *dbedtMinLucroKIT = nullptr;
    QLineEdit *dbedtMinLucroForYou = nullptr;
    QLineEdit *dbedtVlVendaComsimidor = nullptr;
    QLineEdit *dbedtFotos = nullptr;
    QLineEdit *dbedtFotosProd = nullptr;
    QGroupBox *rgTipoPesqPedido = nullptr;
    QButtonGroup *grpTipoPesqPedido = nullptr;
    QGroupBox *rgVerEstoque = nullptr;
    QButtonGroup *grpVerEstoque = nullptr;
    QGroupBox *rgUsaLimCred = nullptr;
    QButtonGroup *grpUsaLimCred = nullptr;
    QList<QCheckBox *> switches; // one per S/N column, in the page's order

    // Page "Contas e Moedas".
    QWidget *tsContas = nullptr;
    QComboBox *lkContaCompra = nullptr;
    QComboBox *lkContaComissao = nullptr;
    QComboBox *lkContaVale = nullptr;
    QComboBox *lkContaDescontos = nullptr;
    QComboBox *lkContaTransfNumerario = nullptr;
    QComboBox *lkContaDespesaViagem = nullptr;
    QComboBox *lkContaDespesaValeViagem = nullptr;
    QComboBox *lkMoedaContaCorrente = nullptr;
    QComboBox *lkMoedaDinheiro = nullptr;
    QComboBox *lkBancoDuplicata = nullptr;
    QComboBox *lkBancoCartao = nullptr;
    QComboBox *lkContaTaxaCartao = nullptr;
    QComboBox *lkContaVenda = nullptr;
    QComboBox *lkContaJurosRecebidos = nullptr;
    QComboBox *lkContaJurosPagos = nullptr;
    QComboBox *lkContaTroca = nullptr;
    QComboBox *lkContaEstornoCredito = nullptr;
    QComboBox *lkContaAvaria = nullptr;
    QLineEdit *dbedtCodCliConsumidor = nullptr;
    QLabel *lblCliConsumidor = nullptr;
    QLineEdit *dbedtCodCliEmpresa = nullptr;
    QLabel *lblCliEmpresa = nullptr;
    QLineEdit *dbedtCodFornecEmpresa = nullptr;
    QLabel *lblFornecEmpresa = nullptr;

    // Page "Nota Fiscal".
    QWidget *tsNotaFiscal = nullptr;
    QLineEdit *dbedtCfopVendaDentro = nullptr;
    QLineEdit *dbedtCfopVendaFora = nullptr;
    QLineEdit *dbedtCfopDevDentro = nullptr;
    QLineEdit *dbedtCfopDevFora = nullptr;
    QLineEdit *dbedtCfopNegociarDentro = nullptr;
    QLineEdit *dbedtCfopNegociarFora = nullptr;
    QLineEdit *dbedtCfopConsolidada = nullptr;
    QLineEdit *dbedtNumNota = nullptr;
    QLineEdit *dbedtNumFormulario = nullptr;
    QComboBox *lkLayoutVenda = nullptr;
    QComboBox *lkLayoutServico = nullptr;
    QLineEdit *dbedtSerieNF = nullptr;
    QLineEdit *dbedtSeloFiscal = nullptr;
    QLineEdit *dbedtEspecieNF = nullptr;
    QLineEdit *dbedtPerIcmsInterno = nullptr;
    QLineEdit *dbedtPerIcmsExterno = nullptr;
    QLineEdit *dbedtPercPis = nullptr;
    QLineEdit *dbedtPercCofins = nullptr;
    QCheckBox *dbchkClienteEspecial = nullptr;
    QCheckBox *dbchkImprimeNumNota = nullptr;
    QPlainTextEdit *dbmObsFixaNF = nullptr;

    // Page "NF-e": the settings of the issuer program's file, and the CFOPs
    // of the other kinds of typed invoice, inside and outside the state.
    QWidget *tsNFe = nullptr;
    QLineEdit *dbedtVersaoNFe = nullptr;
    QLineEdit *dbedtCodUFEmpresa = nullptr;
    QLineEdit *dbedtModeloNF = nullptr;
    QGroupBox *rgFormImpDANFE = nullptr;
    QButtonGroup *grpFormImpDANFE = nullptr;
    QGroupBox *rgAmbienteNFe = nullptr;
    QButtonGroup *grpAmbienteNFe = nullptr;
    QLineEdit *dbedtProcesEmisNFe = nullptr;
    QLineEdit *dbedtTipoPISCofins = nullptr;
    QLineEdit *dbedtOperacaoPISCofins = nullptr;
    QList<QLineEdit *> otherCfops; // inside, outside, per kind, in the page's order

    void btnEditarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();
    void btnMassaClick();
    void sbConsultarDolarClick();

protected:
    void FormKeyDown(QKeyEvent *event) override;

private:
    void createControls();
    void createAccountsPage();
    void createInvoicePage();
    void createNFePage();
    void layoutControls();
    void layoutAccountsPage();
    void layoutInvoicePage();
    void layoutNFePage();
    void connectControls();
    void FormCreate();

    QLineEdit *numberEdit(const char *name, const char *column);
    // A whole number bound to its column (a code, a CFOP, a counter), on `page`.
    QLineEdit *wholeEdit(QWidget *page, const char *name, const char *column, double largest);
    // A choice among the rows of `list` (its key and a "code - name" text).
    QComboBox *choiceOf(QWidget *page, const char *name, const char *column, platform::Query *list,
                        const char *key);
    // The name a code field's register gives it, beside the field.
    void showName(QLabel *label, const char *sql, const QString &code);
    void showCompanyNames();
    QLineEdit *textEdit(QWidget *page, const char *name, const char *column);
    QGroupBox *radioGroup(QWidget *page, const char *name, const QString &caption, const char *column,
                          const QStringList &captions, const QStringList &values,
                          QButtonGroup *&group);
    // Browsing (Editar, Sair) or editing (Salvar, Cancelar).
    void setEditing(bool editing);
    void companyEdit();

    QWidget *m_page = nullptr;
};
