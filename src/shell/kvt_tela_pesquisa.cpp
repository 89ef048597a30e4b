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
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

void TeclaDaPesquisa(int& keyCode, QAbstractButton* ok, QAbstractButton* sair)
{
    if (keyCode == vbKeyF11) {
        keyCode = 0;
        clickByKey(ok);
    } else if (keyCode == vbKeyF6) {
        keyCode = 0;
        clickByKey(sair);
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

namespace {

// The header row, the grid holding no row, measured again only when its headings or the widths
// it is given changed since the last time; else the widths it gave then (a heading may widen its
// column) are given again.
QString chaveCabecalho(const QTableWidget* grade)
{
    QString chave;
    for (int c = 0; c < grade->columnCount(); ++c) {
        const QTableWidgetItem* it = grade->horizontalHeaderItem(c);
        chave += (it ? it->text() + u'\t' + QString::number(it->textAlignment()) : QString()) + u'\t' +
                 QString::number(grade->columnWidth(c)) + u'\t';
    }
    return chave;
}

void AjustaCabecalhoPesquisa(QTableWidget* grade)
{
    static const char* const kMedido = "kvtCabecalhoMedido";
    const QString chave = chaveCabecalho(grade);
    const QVariantList medido = grade->property(kMedido).toList();
    if (medido.size() == grade->columnCount() + 1 && medido.at(0).toString() == chave) {
        for (int c = 0; c < grade->columnCount(); ++c)
            if (grade->columnWidth(c) != medido.at(c + 1).toInt()) grade->setColumnWidth(c, medido.at(c + 1).toInt());
        return;
    }
    AjustaGrade(grade);
    QVariantList novo{chave};
    for (int c = 0; c < grade->columnCount(); ++c) novo << grade->columnWidth(c);
    grade->setProperty(kMedido, novo);
}

// The rows whose texts size the columns: all of a short list; of a long one the first and the last
// hundred and, in each column, the longest text.
constexpr int kAmostra = 100;

// How wide a cell's text is drawn: a text of plain ASCII as the sum of its characters' advances
// (each measured once), any other text measured whole.
class LarguraTexto {
public:
    explicit LarguraTexto(const QFont& fonte) : fm_(fonte) { avancos_.fill(-1); }
    int operator()(const QString& texto)
    {
        qreal soma = 0;
        for (const QChar ch : texto) {
            const char16_t u = ch.unicode();
            if (u >= avancos_.size()) return fm_.horizontalAdvance(texto);
            if (avancos_[u] < 0) avancos_[u] = fm_.horizontalAdvance(ch);
            soma += avancos_[u];
        }
        return int(std::ceil(soma));
    }

private:
    QFontMetricsF fm_;
    std::array<qreal, 128> avancos_;
};

}  // namespace

void MontaGradePesquisa(QTableWidget* grade, std::span<const ColunaGrade> colunas, bool alinhaTitulos)
{
    grade->setRowCount(0);
    bool mudou = grade->columnCount() != int(colunas.size());
    grade->setColumnCount(int(colunas.size()));
    for (int i = 0; i < int(colunas.size()); ++i) {
        const ColunaGrade& c = colunas[size_t(i)];
        const QString texto = QString::fromUtf8(c.titulo);
        const QTableWidgetItem* atual = grade->horizontalHeaderItem(i);
        // The same heading keeps its item and the width the last fill gave its column.
        if (atual && atual->text() == texto && (!alinhaTitulos || (atual->textAlignment() & ~Qt::TextWordWrap) == int(c.alinhamento)))
            continue;
        auto* titulo = new QTableWidgetItem(texto);
        if (alinhaTitulos) titulo->setTextAlignment(c.alinhamento);
        grade->setHorizontalHeaderItem(i, titulo);
        grade->setColumnWidth(i, c.largura / 15);
        mudou = true;
    }
    // The same headings keep the header row the last fill measured.
    if (mudou) AjustaCabecalhoPesquisa(grade);
}

void EncheGradePesquisa(QTableWidget* grade, std::span<const ColunaGrade> colunas, int linhas, std::span<const QString> textos)
{
    const int nc = grade->columnCount();
    grade->setRowCount(0);
    // Each column sized once: its own width, widened to its widest text (of a sample of a long list).
    LarguraTexto largura(grade->font());
    const int folga = 2 * grade->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grade) + 8;
    const auto texto = [&](int r, int c) -> const QString& { return textos[size_t(r) * size_t(nc) + size_t(c)]; };
    for (int c = 0; c < nc; ++c) {
        int maior = size_t(c) < colunas.size() ? colunas[size_t(c)].largura / 15 : grade->columnWidth(c);
        const auto mede = [&](int r) {
            if (!texto(r, c).isEmpty()) maior = std::max(maior, largura(texto(r, c)) + folga);
        };
        if (linhas <= 2 * kAmostra + 1) {
            for (int r = 0; r < linhas; ++r) mede(r);
        } else {
            int maisLongo = 0;
            for (int r = 0; r < linhas; ++r)
                if (texto(r, c).size() > texto(maisLongo, c).size()) maisLongo = r;
            for (int r = 0; r < kAmostra; ++r) mede(r);
            for (int r = linhas - kAmostra; r < linhas; ++r) mede(r);
            mede(maisLongo);
        }
        if (maior != grade->columnWidth(c)) grade->setColumnWidth(c, maior);
    }
    AjustaCabecalhoPesquisa(grade);

    grade->setRowCount(linhas);
    {
        // The cells set in one pass with the model quiet, the view painted once afterwards (a sorted
        // grid moves its rows at every cell, and is told each one).
        const QSignalBlocker quieto(grade->isSortingEnabled() ? nullptr : grade->model());
        std::vector<Qt::Alignment> alinhamentos(static_cast<size_t>(nc));
        for (int c = 0; c < nc && size_t(c) < colunas.size(); ++c)
            if (colunas[size_t(c)].alinhamento) alinhamentos[size_t(c)] = colunas[size_t(c)].alinhamento | Qt::AlignVCenter;
        for (int r = 0; r < linhas; ++r)
            for (int c = 0; c < nc; ++c) {
                auto* item = new QTableWidgetItem(texto(r, c));
                if (alinhamentos[size_t(c)]) item->setTextAlignment(alinhamentos[size_t(c)]);
                grade->setItem(r, c, item);
            }
    }
    grade->viewport()->update();
    if (linhas > 0) grade->setCurrentCell(0, 0);
}

void PreencheGradePesquisa(QTableWidget* grade, const kvt::db::Recordset& rs, std::span<const kvt::records::Tipo> tipos,
                           std::span<const ColunaGrade> colunas)
{
    using kvt::records::Tipo;
    const int nc = grade->columnCount();
    std::vector<QString> textos(size_t(rs.count()) * size_t(nc));
    const QString moeda = QStringLiteral("###,###,##0.00");
    for (int r = 0; r < rs.count(); ++r)
        for (int c = 0; c < nc && size_t(c) < tipos.size(); ++c) {
            const kvt::db::Field f = rs.at(r, c);
            if (f.isNull()) continue;
            QString& texto = textos[size_t(r) * size_t(nc) + size_t(c)];
            switch (tipos[size_t(c)]) {
            case Tipo::Moeda: texto = Format(f.toCurrency(), moeda); break;
            case Tipo::Data: texto = f.toDate().toString(u"dd/MM/yyyy"); break;
            case Tipo::Logico: texto = f.toBool() ? QStringLiteral("True") : QStringLiteral("False"); break;
            default: texto = f.toString(); break;
            }
        }
    EncheGradePesquisa(grade, colunas, rs.count(), textos);
}

}  // namespace kvt::shell
