#include "shell/kvt_tela_pesquisa.h"

#include "platform/db/recordset.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/event_wiring.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvt::shell {

ControlesPesquisa MontaControlesPesquisa(QDialog* tela, const QString& nomeGrade, int largura, int altura)
{
    ControlesPesquisa c;
    c.fra_selecao = new QGroupBox(QStringLiteral("S&elecionar por..."), tela);
    c.fra_selecao->setObjectName(QStringLiteral("fra_selecao"));
    c.cbo_campo = new QComboBox(c.fra_selecao);
    c.cbo_campo->setObjectName(QStringLiteral("cbo_campo"));
    c.cbo_operador = new QComboBox(c.fra_selecao);
    c.cbo_operador->setObjectName(QStringLiteral("cbo_operador"));
    c.txt_condicao = new QLineEdit(c.fra_selecao);
    c.txt_condicao->setObjectName(QStringLiteral("txt_condicao"));
    c.cmd_ok = new QPushButton(QStringLiteral("&Ok"), tela);
    c.cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    c.cmd_sair = new QPushButton(QStringLiteral("&Sair"), tela);
    c.cmd_sair->setObjectName(QStringLiteral("cmd_sair"));
    for (QPushButton* b : {c.cmd_ok, c.cmd_sair}) b->setAutoDefault(false);
    c.grade = new QTableWidget(tela);
    c.grade->setObjectName(nomeGrade);
    c.grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c.grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    c.grade->setSelectionMode(QAbstractItemView::SingleSelection);
    c.grade->verticalHeader()->setVisible(false);
    PreparaGrade(c.grade);

    c.selecao = new QHBoxLayout(c.fra_selecao);
    const std::pair<const char*, QWidget*> rotulos[] = {
        {"&Campo", c.cbo_campo}, {"O&perador", c.cbo_operador}, {"Co&ndição", c.txt_condicao}};
    for (const auto& [texto, w] : rotulos) {
        auto* l = new QLabel(QString::fromUtf8(texto), c.fra_selecao);
        l->setBuddy(w);
        c.selecao->addWidget(l);
        c.selecao->addWidget(w, 1);
    }
    auto* topo = new QHBoxLayout;
    topo->addWidget(c.fra_selecao, 1);
    topo->addWidget(c.cmd_ok);
    topo->addWidget(c.cmd_sair);
    auto* raiz = new QVBoxLayout(tela);
    raiz->addLayout(topo);
    raiz->addWidget(c.grade, 1);
    tela->resize(largura, altura);
    return c;
}

void TeclaDaPesquisa(int& keyCode, const std::function<void()>& ok, const std::function<void()>& sair)
{
    if (keyCode == vbKeyF11) {
        keyCode = 0;
        ok();
    } else if (keyCode == vbKeyF6) {
        keyCode = 0;
        sair();
    }
}

bool CondicaoPesquisaCompleta(QComboBox* campo, QComboBox* operador, QLineEdit* condicao)
{
    const auto falta = [](const QString& texto, QWidget* foco) {
        kvt::ui::MsgBox(texto, kvt::ui::vbInformation, QStringLiteral("Atenção!"));
        foco->setFocus();
        return false;
    };
    if (campo->currentIndex() < 0 || campo->currentText().isEmpty())
        return falta(QStringLiteral("Informe o campo a ser testado."), campo);
    if (operador->currentIndex() < 0 || operador->currentText().isEmpty())
        return falta(QStringLiteral("Informe o operando a ser testado."), operador);
    if (condicao->text().isEmpty()) return falta(QStringLiteral("Informe a condição testada."), condicao);
    return true;
}

void MostraCondicaoInicial(const QString& programa, QComboBox* campo, QComboBox* operador, QLineEdit* condicao,
                           const QString& campoPadrao, const QString& operadorPadrao, const QString& condicaoPadrao,
                           ItemAusente ausente)
{
    QString c = campoPadrao, o = operadorPadrao, v = condicaoPadrao;
    if (BuscaConfiguracaoPesquisa(programa)) {
        c = RetiraGString(1);
        o = RetiraGString(2);
        v = RetiraGString(3);
        gString.clear();
    }
    const auto escolhe = [ausente](QComboBox* lista, const QString& texto) {
        const int i = lista->findText(texto, Qt::MatchFixedString);
        lista->setCurrentIndex(i >= 0 || ausente == ItemAusente::Nenhum ? i : lista->count() - 1);
    };
    escolhe(campo, c);
    escolhe(operador, o);
    condicao->setText(v);
}

void MontaGradePesquisa(QTableWidget* grade, std::span<const ColunaGrade> colunas, bool alinhaTitulos)
{
    grade->clear();
    grade->setRowCount(0);
    grade->setColumnCount(int(colunas.size()));
    for (int i = 0; i < int(colunas.size()); ++i) {
        const ColunaGrade& c = colunas[size_t(i)];
        auto* titulo = new QTableWidgetItem(QString::fromUtf8(c.titulo));
        if (alinhaTitulos) titulo->setTextAlignment(c.alinhamento);
        grade->setHorizontalHeaderItem(i, titulo);
        grade->setColumnWidth(i, c.largura / 15);
    }
    AjustaGrade(grade);
}

void PreencheGradePesquisa(QTableWidget* grade, const kvt::db::Recordset& rs, std::span<const kvt::records::Tipo> tipos,
                           std::span<const ColunaGrade> colunas)
{
    using kvt::records::Tipo;
    grade->setRowCount(rs.count());
    for (int r = 0; r < rs.count(); ++r) {
        for (int c = 0; c < int(tipos.size()); ++c) {
            const kvt::db::Field f = rs.at(r, c);
            QString texto;
            if (!f.isNull()) {
                switch (tipos[size_t(c)]) {
                case Tipo::Moeda: texto = Format(f.toCurrency(), QStringLiteral("###,###,##0.00")); break;
                case Tipo::Data: texto = Format(f.toDate(), QStringLiteral("dd/mm/yyyy")); break;
                case Tipo::Logico: texto = f.toBool() ? QStringLiteral("True") : QStringLiteral("False"); break;
                default: texto = f.toString(); break;
                }
            }
            auto* item = new QTableWidgetItem(texto);
            const Qt::Alignment a = size_t(c) < colunas.size() ? colunas[size_t(c)].alinhamento : Qt::Alignment{};
            if (a) item->setTextAlignment(a | Qt::AlignVCenter);
            grade->setItem(r, c, item);
        }
    }
    AjustaGrade(grade);
    if (rs.count() > 0) grade->setCurrentCell(0, 0);
}

}  // namespace kvt::shell
