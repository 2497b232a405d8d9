#pragma once

#include "stock/production/productionrules.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

// What the production windows share on screen.
namespace production {

// The units of measure of the registers, caption and stored code; the
// unfinished-product register offers the first six.
QList<QPair<QString, QString>> unitChoices(int count);

// A pop-up menu on the widget with the main window's commands of those names
// (each follows its command's enabled state); without a main window, none.
QMenu *commandMenu(QWidget *widget, const QStringList &commands);

// The model the parameters row chooses now, and whether the production
// sheet's save moves both stock figures (IncluiEstoque 'S').
Model currentModel();
bool movesPhysicalStock();

} // namespace production
