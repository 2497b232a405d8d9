/*
 * Declares the window that corrects receivables and payables, with its widgets and datasets as
 * public pointers that stay null until the constructor fills them. The click handlers share the
 * private helpers for asking, refusing and reading again.
 */
#pragma once

#include "app/tfrmmodelo.h"

#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace platform::sql {
// A forward declaration is enough here, since the type is only taken by reference.
struct RowAsRead;
}

// The supervisor's corrections: an open title deleted, a settlement
// reversed, a payable edited field by field.
class TfrmManutencaoTitulos : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmManutencaoTitulos(QWidget *owner = nullptr);

    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::DBGrid *DBGrid2 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *ExcluirLancamento1 = nullptr;
    QAction *EstornarBaixa1 = nullptr;
    QAction *ExcluirLancamento2 = nullptr;
    QAction *EstornarBaixa2 = nullptr;
    QAction *EditarLancamento1 = nullptr;
    platform::Query *qryReceber = nullptr;
    platform::Query *qryPagar = nullptr;

    void Edit1Change();
    void Edit2Change();
    void ExcluirLancamento1Click();
    void EstornarBaixa1Click();
    void ExcluirLancamento2Click();
    void EstornarBaixa2Click();
    void EditarLancamento1Click();
    void btnSairClick();

private:
    void createControls();
    void layOut();
    void connectHandlers();
    bool ask(const QString &question);
    void refused();
    // `key` may be null, and then no row is searched for.
    void reread(platform::Query *list, QLineEdit *filter, const char *key, const QVariant &at);
    // Returns true when `work` ran on the unchanged title, and false when the title had changed
    // and the clerk was told.
    bool actOnListed(const platform::sql::RowAsRead &title, platform::Query *list, QLineEdit *filter,
                     const char *key, const std::function<void()> &work);
};
