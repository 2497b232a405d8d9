#pragma once

#include "platform/data/rowasread.h"

#include "app/tfrmmodelo.h"
#include "platform/connection.h"

#include <QHash>
#include <QList>

class QAction;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class RadioGroup;
class DBGrid;
class Query;
} // namespace platform

// Receipt of billed titles still open: the list by customer, document,
// order, history or bank number, the full receipt of the highlighted title
// into the user's cash account, the partial receipt and the species exchange
// of the highlighted titles, the titles' history edited, the list printed.
class TfrmRecebimentoCaixa : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmRecebimentoCaixa(QWidget *owner = nullptr);

    QPushButton *btnBaixar = nullptr;
    QPushButton *btnSair = nullptr;
    QLineEdit *Edit2 = nullptr; // the account receipts go into (hidden)
    QLabel *Label1 = nullptr;
    QLineEdit *edt = nullptr;
    platform::RadioGroup *RadioGroup1 = nullptr;
    QPushButton *btnImprimir = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *QuitarTotal1 = nullptr;
    QAction *QuitarParcial1 = nullptr;
    QAction *TrocaNumerarios1 = nullptr;
    QAction *EditarHistorico1 = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblHistorico = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblAtraso = nullptr;
    QLabel *lblVencimento = nullptr;
    QFrame *pnlHistorico = nullptr; // "Digite o histórico"
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *Button1 = nullptr; // "&X Fechar"

    platform::Query *qryReceber = nullptr;
    platform::Query *qryParametros = nullptr;
    platform::Query *qryControleCheques = nullptr;
    platform::Query *qryHistorico = nullptr; // the title whose history is edited

    void btnBaixarClick();
    void btnSairClick();
    void QuitarParcial1Click();
    void TrocaNumerarios1Click();
    void EditarHistorico1Click();
    void Button1Click();
    void btnImprimirClick();
    void RadioGroup1Click();
    void edtChange();
    // F10: the titles of the orders typed.
    void SelecionarPedidos();

protected:
    void FormKeyDown(QKeyEvent *event) override;

private:
    void createControls();
    void layOut();
    void connectHandlers();
    // How the server goes through the tables: what narrows the list most first.
    enum class ReadOrder { TitlesFirst, CustomersFirst, DueDate };
    void select(const QString &condition, const QList<std::pair<QString, QVariant>> &binds,
                ReadOrder order = ReadOrder::TitlesFirst);
    void selectNumbersStartingWith(const QString &column);
    void refreshAt(const QVariant &codrec);
    // The highlighted title as the list read it.
    platform::sql::RowAsRead titleAsShown() const;
    void editingHistory(bool on);
    bool ownReceiptKept(qint64 codrec, const platform::sql::RowChanged &changed);

    // Titles whose receipt here met the lost connection at its commit, left
    // unknown: the commit's mark, to tell this desk's own receipt from
    // another cash desk's when the title is found settled.
    QHash<qint64, platform::Connection::UnknownCommit> m_receiptsUnknown;
};
