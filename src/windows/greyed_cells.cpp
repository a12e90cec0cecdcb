#include "windows/greyed_cells.h"

#include <QPalette>
#include <QWidget>

namespace windows {

void GreyedCells::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->state & QStyle::State_Enabled)
        return;
    // The cell's own colours were set into every colour group: the view's
    // palette still holds the disabled ones.
    const QPalette own = option->widget ? option->widget->palette() : QPalette();
    option->backgroundBrush = Qt::NoBrush;
    option->palette.setBrush(QPalette::Text, own.brush(QPalette::Disabled, QPalette::Text));
}

}  // namespace windows
