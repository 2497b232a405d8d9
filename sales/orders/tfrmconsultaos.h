#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/windowregistry.h"

class QAction;
class QFrame;
class QLineEdit;
class QPushButton;

// The production of a service order: its lines, and for the line chosen its
// passages through the production stages. The weights of a passage are
// corrected in a small editor and saved together; a passage is closed or
// deleted; the production of a line or of the whole order is erased, or
// started again with every line back in the first stage.
class TfrmConsultaOS : public TfrmModelo, public platform::Takes<ChosenOrder>
{
    Q_OBJECT

public:
    explicit TfrmConsultaOS(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid3 = nullptr; // the lines
    platform::DBGrid *DBGrid2 = nullptr; // the passages of the line
    QFrame *Panel4 = nullptr;            // the weight editor
    QLineEdit *DBEdit1 = nullptr;        // "PESO DE ENTRADA"
    QLineEdit *DBEdit2 = nullptr;        // "PESO DE SAÍDA"
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnFechar = nullptr; // "X"
    QAction *ApagarItem1 = nullptr;   // "APAGAR PRODUÇÃO DESSE ITEM"
    QAction *ApagarOS1 = nullptr;     // "APAGAR PRODUÇÃO DA "OS""
    QAction *ReiniciarProducao1 = nullptr;
    QAction *Excluir1 = nullptr;  // "EXCLUIR"
    QAction *Encerrar1 = nullptr; // "ENCERRAR"

    platform::Query *qryLista = nullptr;
    platform::Query *qrySituacao = nullptr;
    platform::Query *tblSituacao = nullptr;

    void prepare(const ChosenOrder &order) override;

    void DBGrid2DblClick();
    void btnSalvarClick();
    void btnFecharClick();
    void Excluir1Click();
    void Encerrar1Click();
    void ApagarItem1Click();
    void ApagarOS1Click();
    void ReiniciarProducao1Click();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    void lineChanged();
    void reopenLines();
    QVariant currentLine() const;
    QVariant currentStage() const;
    bool asked(const QString &question);

    qint64 m_numped = 0;
};

// The delivery term and the payment condition of an order's proposal, saved
// as the window closes.
class TfrmCondicaoPagamento : public TfrmModelo, public platform::Takes<ChosenOrder>
{
    Q_OBJECT

public:
    explicit TfrmCondicaoPagamento(QWidget *owner = nullptr);

    QLineEdit *DBEdit1 = nullptr; // "PRAZO ENTREGA:"
    QLineEdit *DBEdit2 = nullptr; // "CONDIÇÃO DE PAGAMENTO:"
    QPushButton *btnSair = nullptr;
    platform::Query *tblPedido = nullptr;

    void prepare(const ChosenOrder &order) override;
    void btnSairClick();

private:
    QLabel *m_numped = nullptr;
    // The order was already billed and split when it was read.
    bool m_closedWhenRead = false;
};
