#pragma once

#include "app/tfrmmodelo.h"
#include "stock/production/productionrules.h"

#include <QStringList>

class FieldSteps;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;

// The window of one bill of materials: a product is picked on "Lista de
// Produtos", its components are chosen on "Montagem" with their quantity and
// written by "Inserir", and removed from the bill's list. The four windows
// (two levels, two models) differ only in what they list and where they write.
class BillWindow : public TfrmModelo
{
    Q_OBJECT

public:
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsLista = nullptr;
    QWidget *tsMontagem = nullptr;
    QLabel *lblPesquisaProduto = nullptr;
    QLineEdit *Edit2 = nullptr; // products by the start of their description
    platform::DBGrid *DBGrid1 = nullptr; // products
    QLabel *lblProduto = nullptr; // the product in hand
    QLabel *lblPesquisaComponente = nullptr;
    QLineEdit *Edit1 = nullptr; // components by the start of their description
    platform::DBGrid *DBGrid2 = nullptr; // components
    QLabel *lblCodigo = nullptr;
    QLabel *lblDescricao = nullptr;
    QLineEdit *edtQt = nullptr;
    QPushButton *btnInserir = nullptr;
    QGroupBox *gbMontagem = nullptr;
    platform::DBGrid *DBGrid3 = nullptr; // the bill
    QMenu *PopupMenu1 = nullptr;         // of the bill
    QAction *ExcluirItem1 = nullptr;
    QMenu *PopupMenu2 = nullptr;         // of the product panel
    QPushButton *btnSair = nullptr;
    QLabel *lblHora = nullptr;           // only where the header shows the time
    platform::Query *qryProdutos = nullptr;
    platform::Query *qryComponentes = nullptr;
    platform::Query *qryMontagem = nullptr;

    void Edit2Change();
    void DBGrid1DblClick();
    void Edit1Change();
    void edtQtExit();
    void btnInserirClick();
    void ExcluirItem1Click();
    void btnSairClick();
    void PageControl1Change();

    // The product whose bill is shown (0: none yet).
    qint64 productInHand() const { return m_product; }

protected:
    struct Setup
    {
        const char *objectName;
        QString caption;
        production::Level level;
        production::Model model;
        QString productPrompt;
        QString productsSql; // names :texto; columns codigo, descricao[, unidade]
        bool productUnit = false;
        QString componentPrompt;
        QString componentsSql; // names :texto; columns codigo, descricao, unidade
        QString billSql;       // names :produto; columns codigo, descricao, qt, unidade, chave
        QString billCaption;
        QString billDescriptionTitle; // the bill's description column
        bool listsAtOpening = false;  // else both lists wait for a text
        bool productsAtOpening = false;
        bool anyKeyPicks = false;     // any character on the product list picks its row
        bool tabReadsBill = false;    // showing "Montagem" reads the current product's bill
        bool clock = false;
        QStringList productPanelCommands;
    };
    BillWindow(QWidget *owner, const Setup &setup);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void readBill(qint64 product);
    void searchList(platform::Query *list, QLineEdit *edit, bool emptyLists);
    void chooseComponent();
    void dropPending();

    Setup m_setup;
    FieldSteps *m_steps = nullptr;
    QTimer *m_clock = nullptr;
    qint64 m_product = 0;
    struct Pending
    {
        qint64 product = 0;
        qint64 component = 0;
        double qt = 0;
    } m_pending;
};
