/*
 * Builds the controls and layout of a dialog that lists a sale's items, and fills its grid. One
 * column table drives both steps: MontaDialogoItens sets up the empty grid from it, and
 * PreencheGradeItens sets the grid up again before writing the rows. The caller keeps the returned
 * pointers and passes the grid back for each fill, since nothing is kept here between calls.
 */
#include "shell/kvt_dialogo_itens.h"

#include "shell/kvt_dialogos.h"
#include "shell/kvt_editor_celula.h"
#include "shell/kvt_grade.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvt::shell {

namespace {
// The order fixes the column numbers: kColunaSituacao is 6, so "Situação" has to stay the seventh
// entry, and the texts given to PreencheGradeItens follow the same order.
constexpr ColunaGrade kColunasItens[] = {
    {"Ordem", 600, Qt::AlignRight},          {"Código do Produto", 900, Qt::AlignRight},
    {"Nome do Produto", 2900, Qt::AlignLeft}, {"Valor Unitário", 900, Qt::AlignRight},
    {"Quantidade", 900, Qt::AlignRight},     {"Valor Total", 900, Qt::AlignRight},
    {"Situação", 900, Qt::AlignHCenter},
};
}  // namespace

std::span<const ColunaGrade> ColunasItens() { return kColunasItens; }

ControlesDialogoItens MontaDialogoItens(QDialog* tela, const DialogoItens& dialogo)
{
    ControlesDialogoItens c;
    const auto rotulo = [tela](const QString& nome) {
        auto* l = new QLabel(tela);
        l->setObjectName(nome);
        return l;
    };
    c.lblData = rotulo(QStringLiteral("lblData"));
    c.lblNumeroCupom = rotulo(QStringLiteral("lblNumeroCupom"));
    c.lbl_total = rotulo(QStringLiteral("lbl_total"));
    auto* g = c.fgd_composicao_caixa = new QTableWidget(tela);
    g->setObjectName(QStringLiteral("fgd_composicao_caixa"));
    // The grid opens no editor of its own; txt_celula does the typing, through the EditorCelula
    // made below from both controls.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    if (dialogo.titulosQuebram) g->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    PreparaGrade(g);
    c.txt_celula = Campo(tela, "txt_celula");
    c.cmd_ok = Botao(tela, "cmd_ok", QStringLiteral("&Ok"));
    c.cmd_sair = Botao(tela, "cmd_sair", QStringLiteral("&Sair"));
    c.editor = new EditorCelula(g, c.txt_celula, kColunaSituacao);

    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QString::fromUtf8(dialogo.rotuloData), tela));
    topo->addWidget(c.lblData);
    topo->addWidget(new QLabel(QString::fromUtf8(dialogo.rotuloNumero), tela));
    topo->addWidget(c.lblNumeroCupom);
    topo->addStretch();
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Total do Cupom"), tela));
    rodape->addWidget(c.lbl_total);
    rodape->addStretch();
    rodape->addWidget(c.cmd_ok);
    rodape->addWidget(c.cmd_sair);
    auto* v = new QVBoxLayout(tela);
    v->addLayout(topo);
    // Stretch 1 gives the grid the spare height, while the rows above and below keep theirs.
    v->addWidget(g, 1);
    v->addLayout(rodape);
    tela->resize(dialogo.largura, 380);
    MontaGradePesquisa(g, kColunasItens);
    return c;
}

void PreencheGradeItens(QTableWidget* grade, int linhas, std::span<const QString> textos)
{
    MontaGradePesquisa(grade, kColunasItens);
    EncheGradePesquisa(grade, kColunasItens, linhas, textos);
    // With no rows there is no cell to make current.
    if (linhas > 0) grade->setCurrentCell(0, kColunaSituacao);
}

}  // namespace kvt::shell
