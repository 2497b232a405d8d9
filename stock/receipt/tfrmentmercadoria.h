#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/numbers/typednumber.h"
#include "stock/receipt/receiptstock.h"

#include <QString>
#include <QVariant>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
namespace platform {
class DateEdit;
class RadioGroup;
}

// "Entrada de Mercadoria": where the stock clerk types an incoming document,
// its supplier, header, amounts and taxes, its entry type and its product
// lines. The header row exists from "Novo" on and every line is written the
// moment it is added; "Salvar" confirms the header and, under the user's
// right and with the user's consent, moves the stock as the entry type says
// (stock/receipt/receiptstock.h), all in one transaction.
class TfrmEntMercadoria : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmEntMercadoria(QWidget *owner = nullptr);

    // Header buttons.
    QPushButton *btnNovo = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;

    QTabWidget *PageControl1 = nullptr; // "Dados do Fornecedor", "Itens"

    // Page "Dados do Fornecedor".
    QLineEdit *edtCodFornec = nullptr;
    QPushButton *sbProcFornec = nullptr;
    QPushButton *sbCadFornec = nullptr; // the supplier register, by its command's right
    QLabel *lblFornecedor = nullptr;
    QLabel *lblFantasia = nullptr;
    QLabel *lblCNPJ = nullptr;
    QLabel *lblCidade = nullptr;
    QLabel *lblFone = nullptr;
    QLineEdit *edtNumNota = nullptr;
    QLineEdit *edtSerie = nullptr;
    platform::DateEdit *edtEmissao = nullptr;
    platform::DateEdit *edtEntrada = nullptr;
    platform::DateEdit *edtEntradaUF = nullptr;
    QLineEdit *edtVlFrete = nullptr;
    QLineEdit *edtVlDesp = nullptr;
    QLineEdit *edtVlItens = nullptr;
    QLineEdit *edtVlSeguro = nullptr;
    QLineEdit *edtVlDesconto = nullptr;
    QLineEdit *edtVlTotal = nullptr;
    QLineEdit *edtCFOP = nullptr;
    QLabel *lblDescCFOP = nullptr;
    QLineEdit *edtChaveNFe = nullptr;
    QLabel *lblContagem = nullptr;
    QLineEdit *edtNumNotaNegociar = nullptr;
    platform::RadioGroup *rgTipoPgto = nullptr;
    platform::RadioGroup *rgTipoFrete = nullptr;
    QComboBox *cbEspecie = nullptr;
    QLabel *lblConta = nullptr;
    platform::RadioGroup *rgTipo = nullptr; // "Tipo:"

    // Page "Itens": the document's taxes.
    QLineEdit *edtBaseIcms = nullptr;
    QLineEdit *edtVlIcms = nullptr;
    QLineEdit *edtBaseSt = nullptr;
    QLineEdit *edtVlSt = nullptr;
    QLineEdit *edtAliqIcms = nullptr;
    QLineEdit *edtVlOutrasIcms = nullptr;
    QLineEdit *edtVlIsentasIcms = nullptr;
    QLineEdit *edtBaseIpi = nullptr;
    QLineEdit *edtVlIpi = nullptr;
    QLineEdit *edtVlIsentasIpi = nullptr;
    QLineEdit *edtVlOutrasIpi = nullptr;
    QCheckBox *chkSubstRecolher = nullptr;
    QCheckBox *chkAntcipadoRecolher = nullptr;
    QCheckBox *chkDiferencialAliq = nullptr;
    QLineEdit *edtVlContStRecolher = nullptr;
    QLineEdit *edtVlStRecolher = nullptr;
    QLineEdit *edtVlAntecipadoRecolher = nullptr;
    QLineEdit *edtVlBasePis = nullptr;
    QLineEdit *edtVlBaseCofins = nullptr;
    QLineEdit *edtObs = nullptr;

    // Page "Itens": the line being typed.
    QLineEdit *edtCodProd = nullptr;
    QPushButton *sbProcProduto = nullptr;
    QPushButton *sbCadProduto = nullptr; // the product register, by its command's right
    QLabel *lblDescProduto = nullptr;
    QLineEdit *edtQt = nullptr;
    QLineEdit *edtPrUnit = nullptr;
    QLineEdit *edtDesc = nullptr;
    QLineEdit *edtIcms = nullptr;
    QLineEdit *edtIpi = nullptr;
    QLineEdit *edtFrete = nullptr;
    QLineEdit *edtSubst = nullptr;
    QLineEdit *edtPis = nullptr;
    QLineEdit *edtCofins = nullptr;
    QLineEdit *edtAntecip = nullptr;
    QLineEdit *edtDifAliq = nullptr;
    QLineEdit *edtCfopItem = nullptr;
    platform::RadioGroup *RadioGroup2 = nullptr; // recolhimento: 0 "Não há" .. 3
    platform::RadioGroup *RadioGroup3 = nullptr; // substitution: "Agregação", "Pauta Fiscal"
    QPushButton *btnAdicionaItem = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Excluiritemdanotafiscal1 = nullptr;
    QLabel *lblTotalItens = nullptr;
    QLabel *lblTotalNota = nullptr;
    QLabel *lblDescontos = nullptr;

    platform::Query *tblEntrada = nullptr;   // the header, held in edit while open
    platform::Query *qryItens = nullptr;     // its lines with their products
    platform::Query *qryTotais = nullptr;
    platform::Query *qryFornecedor = nullptr;
    platform::Query *qryCFOP = nullptr;
    platform::Query *qryParametros = nullptr;
    platform::Query *qryConta = nullptr;     // the purchase account
    platform::Query *qryEmpresa = nullptr;
    platform::Query *qryProduto = nullptr;

    // The state the searches and the tests read.
    qint64 TransactionNumber() const { return m_numtransent; }
    QString InvoiceNumber() const { return m_numnota; }
    bool Closed() const { return m_fechada == u"S"; }
    QVariant SaleToNegotiate() const { return m_vendaNegociar; }

    void btnNovoClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();
    void sbProcFornecClick();
    void sbProcProdutoClick();
    void btnAdicionaItemClick();
    void Excluiritemdanotafiscal1Click();
    void rgTipoClick();
    void RadioGroup2Click();
    void RadioGroup3Click();

    // Exit steps of the fields.
    void edtCodFornecExit();
    void edtNumNotaExit();
    void edtSerieExit();
    void edtEmissaoExit();
    void edtCFOPExit();
    void edtCfopItemExit();
    void edtIcmsHeaderExit();
    void edtNumNotaNegociarExit();
    void edtCodProdExit();

private:
    void createDatasets();
    void createControls();
    void createHeaderPage();
    void createItemsPage();
    void layOut();
    void connectHandlers();
    void FormCreate();

    void setOpen(bool open);
    void closeEntry();
    void refreshLines();
    void refreshTotals();
    void fillUntypedTotals();
    void reopenParameters();
    QString parameter(const char *column) const;
    bool regimeWithoutCredits();
    void loadSupplier(const QVariant &codfornec);
    void writeType(const QString &tipo);
    void chooseReturnOfSale();
    bool takeSale(const QVariant &numtranssaida);
    void chooseSaleFromList();
    void saleAlreadyReturned();
    // The sale "a negociar" as the save finds it under its lock.
    enum class SaleAtSave { Free, Returned, Cancelled };
    SaleAtSave saleAtSave();
    void cancelEntry(bool ask);
    bool entryStillOpen(receipt::Typing state);
    void refuseUpdated();
    bool stockRight();
    bool discountRefused();
    // The line's typed figures with the rule each is judged by.
    QList<std::pair<QLineEdit *, platform::TypedNumber>> lineRules() const;
    bool lineFiguresTaken();

    qint64 m_numtransent = 0;
    QString m_numnota;
    QString m_codfornec;
    qint64 m_codprod = 0;
    int m_recolhimento = 0;
    int m_substituicao = 1;
    QString m_fechada = QStringLiteral("S");
    QVariant m_vendaNegociar;
    bool m_returnOfSale = false;
    bool m_typing = false; // a choice set by the window, not by the user
    QList<QWidget *> m_fields;
    QList<QLineEdit *> m_zeroWhenLeft;
};
