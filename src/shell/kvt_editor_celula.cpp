#include "shell/kvt_editor_celula.h"

#include "platform/ui.h"

#include <QEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>

namespace kvt::shell {

EditorCelula::EditorCelula(QTableWidget* grade, QLineEdit* editor, int coluna, int maximo)
    : QObject(grade), grade_(grade), editor_(editor), coluna_(coluna), maximo_(maximo)
{
    editor_->setParent(grade_->viewport());
    editor_->hide();
    grade_->viewport()->installEventFilter(this);
    for (QScrollBar* b : {grade_->verticalScrollBar(), grade_->horizontalScrollBar()})
        connect(b, &QScrollBar::valueChanged, this, [this] {
            if (aberto_) posiciona();
        });
}

void EditorCelula::posiciona()
{
    const QRect r = grade_->visualRect(grade_->model()->index(linha_, colunaAberta_));
    // Off the view the editor hides until its cell comes back.
    editor_->setVisible(r.isValid() && grade_->viewport()->rect().intersects(r));
    editor_->setGeometry(r.adjusted(-1, -1, 1, 1));
}

bool EditorCelula::eventFilter(QObject* o, QEvent* e)
{
    if (aberto_ && o == grade_->viewport() && e->type() == QEvent::Resize) posiciona();
    return QObject::eventFilter(o, e);
}

void EditorCelula::abre(int linha, bool marcada, QChar tecla)
{
    if (linha < 0 || linha >= grade_->rowCount()) return;
    linha_ = linha;
    colunaAberta_ = coluna_;
    aberto_ = true;
    editor_->setMaxLength(maximo_);
    posiciona();
    editor_->raise();
    if (tecla.isNull()) {
        editor_->setText(marcada ? QStringLiteral("X") : QStringLiteral(" "));
        editor_->selectAll();
    } else {
        editor_->setText(QString(tecla));
        editor_->setCursorPosition(1);
    }
    editor_->setFocus();
}

bool EditorCelula::teclaDaGrade(int& k, bool marcada)
{
    if (k == 27) {
        k = 0;
        if (aberto_) fecha();
        return true;
    }
    if (grade_->currentColumn() != coluna_) return false;
    const int linha = grade_->currentRow();
    if (k == 13) {
        k = 0;
        abre(linha, marcada);
        return true;
    }
    if (k >= 32 && k <= 255) {
        const QChar c = QChar(k);
        k = 0;
        abre(linha, marcada, c);
        return true;
    }
    return false;
}

void EditorCelula::teclaDoEditor(int& k)
{
    if (k == 13) {
        k = 0;
        grade_->setFocus();
    } else if (k == 27) {
        k = 0;
        fecha();
        grade_->setFocus();
    }
}

bool EditorCelula::marcaEscolhida() const { return editor_->text().trimmed().toUpper() == u"X"; }

void EditorCelula::fecha(const QString& texto)
{
    aberto_ = false;   // before the hide, whose focus move is no application
    editor_->hide();
    if (texto.isNull()) return;
    if (QTableWidgetItem* it = grade_->item(linha_, colunaAberta_)) it->setText(texto);
}

void EditorCelula::abreTexto(int linha, int coluna, const QString& texto, QChar tecla)
{
    if (linha < 0 || linha >= grade_->rowCount() || coluna < 0 || coluna >= grade_->columnCount()) return;
    linha_ = linha;
    colunaAberta_ = coluna;
    aberto_ = true;
    editor_->setMaxLength(maximo_);
    posiciona();
    editor_->raise();
    if (tecla.isNull()) {
        editor_->setText(texto);
        editor_->selectAll();
    } else {
        editor_->setText(QString(tecla));
        editor_->setCursorPosition(1);
    }
    editor_->setFocus();
}

void EditorCelula::proximaLinha()
{
    grade_->setCurrentCell(std::min(linha_ + 1, grade_->rowCount() - 1), coluna_);
}

QString AplicaMarcaItem(bool marca, bool jaCancelado, int ordem, int& marcada)
{
    const QString normal = QStringLiteral("Normal"), cancelado = QStringLiteral("Cancelado");
    if (!marca) {
        if (jaCancelado) {
            kvt::ui::MsgBox(QStringLiteral("ítem já está cancelado"), kvt::ui::vbOKOnly, QString());
            return cancelado;
        }
        if (marcada == ordem) marcada = 0;
        return normal;
    }
    if (marcada != 0 && marcada != ordem) {
        kvt::ui::MsgBox(QStringLiteral("Já tem ítem marcado para cancelamento!\nSó poderá ser cancelado 1 ítem por vez."),
                        kvt::ui::vbInformation, QStringLiteral("Cancelamento não aceito!"));
        return jaCancelado ? cancelado : normal;
    }
    if (marcada == ordem) {
        kvt::ui::MsgBox(QStringLiteral("Este ítem já está marcado para ser cancelado!"), kvt::ui::vbInformation,
                        QStringLiteral("Ítem já Selecionado!"));
        return cancelado;
    }
    if (jaCancelado)
        kvt::ui::MsgBox(QStringLiteral("Este ítem já está cancelado!"), kvt::ui::vbInformation, QStringLiteral("Cancelamento não aceito!"));
    else
        marcada = ordem;
    return cancelado;
}

}  // namespace kvt::shell
