#pragma once

#include "app/tfrmmodelo.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// Assembles a delivery load: the open orders without a load are put on the
// load chosen, and taken off it again. The load chosen here becomes the
// current load of the windows opened from the list's menu (sales, loading,
// trip expenses and vouchers, the return list), and only of them: it is
// forgotten when this window goes, so that an order started later from the
// toolbar joins no load and is not its driver's.
class TfrmMotagemLote : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmMotagemLote(QWidget *owner = nullptr);
    ~TfrmMotagemLote() override;

    platform::Query *qryLotes = nullptr;
    platform::Query *qrySemLote = nullptr;
    platform::Query *qryDoLote = nullptr;
    platform::Query *qryObs = nullptr;

    QTabWidget *PageControl1 = nullptr;
    QWidget *tsSemLote = nullptr;
    QWidget *tsDoLote = nullptr;
    QComboBox *cbLote = nullptr;
    QLabel *lblNomeLote = nullptr;
    QLineEdit *edtCliente = nullptr;
    QCheckBox *chkFaturados = nullptr;
    platform::DBGrid *grdSemLote = nullptr;
    QLabel *lblQuantidade = nullptr;
    platform::DBGrid *grdDoLote = nullptr;
    QPushButton *btnObs = nullptr;
    QFrame *pnlObs = nullptr;
    QPlainTextEdit *memObs = nullptr;
    QPushButton *btnFecharObs = nullptr;
    QPushButton *btnSair = nullptr;

    QAction *Agrupar1 = nullptr;
    QAction *CadFuncionario1 = nullptr;
    QAction *CadLote1 = nullptr;
    QAction *OpVendaProdutos1 = nullptr;
    QAction *OpLacProdCarregamento1 = nullptr;
    QAction *OpLancViagem1 = nullptr;
    QAction *OpLancValeViagem1 = nullptr;
    QAction *OpRelDevolucao1 = nullptr;
    QAction *Liberar1 = nullptr;

    // The load chosen in the box; 0 for none.
    qint64 chosenLoad() const { return m_codlote; }
    // Chooses the load of the code as the user does in the box; false when it
    // is not among the open loads.
    bool chooseLoad(qint64 codlote);

    void cbLoteChange();
    void edtClienteChange();
    void Agrupar1Click();
    void Liberar1Click();
    void btnObsClick();
    void btnFecharObsClick();
    // What a mouse activation of the orders without a load does.
    void grdSemLoteMouseDown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void layOut();
    void connectHandlers();
    QAction *menuItem(const char *name, const QString &caption);
    QAction *mainWindowItem(const char *command);
    void readLoads();
    void readOrdersWithoutLoad();
    void readOrdersOfLoad();
    void setCurrentLoad();

    qint64 m_codlote = 0;
    QString m_nome;
    QString m_codfunc = QStringLiteral("0");
};
