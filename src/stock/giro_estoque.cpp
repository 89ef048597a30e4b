/*
 * Counts, for each active product, the quantities sold in three calendar months and prints them
 * with the stock through two text reports that share one screen class. TelaGiroEstoque asks for
 * the date and group, loads the rows with CarregaGiro and runs the page loop; the two derived
 * classes supply the heading, the product line, the rule and the closing. GeraRelatorio has to set
 * meses_ before the script starts, because both headings read it. The three-month window comes
 * from MesesDoGiro for the query and the headings alike, so the two agree.
 */
#include "stock/giro_estoque.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_lista_suspensa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "stock/analise_saida.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::stock {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::Moldura;
using kvt::shell::Regua;
using kvt::shell::RoteiroTexto;
using kvt::shell::TeclaEnter;

namespace {

// The limit is checked before a product is printed: once 60 lines are out, the page breaks and the
// product goes under the new heading.
constexpr int kLinhasGiro = 60;
// A rule and its body line must list the same joints, or the table's verticals do not meet. Both
// layouts also have to leave room for the columns fixed in figurasGiro: column 68 lies between
// joints 62 and 72 here, and between 60 and 70 in the second layout.
const QString kReguaGiro = Regua(137, {5, 52, 62, 72, 82, 92, 102, 112});
const QString kCorpoGiro = Moldura(137, {5, 52, 62, 72, 82, 92, 102, 112});
const QString kReguaMedio = Regua(137, {13, 60, 70, 80, 90, 100, 110, 120});
const QString kCorpoMedio = Moldura(137, {13, 60, 70, 80, 90, 100, 110, 120});

// The pattern has no decimal places, so printed months need not add up to the printed total: three
// months of 0.4 show as 0 each, their total of 1.2 as 1.
QString quantidadeGiro(Currency v) { return Format(v, QStringLiteral("###,##0")); }
// The result has seven characters, as in 03/2024, which is the width of the month blanks that the
// average stock heading overwrites.
QString mesGiro(const QDate& d) { return Format(d.month(), QStringLiteral("00")) + u'/' + QString::number(d.year()); }

// The figures both reports print in the same columns: three months, total, average, stock.
QString figurasGiro(LinhaModelo& l, const GiroProduto& p)
{
    // Writes into the caller's line, which already holds the code and the name, and hands back the
    // whole line as text.
    return l.direita(68, quantidadeGiro(p.meses[0]))
        .direita(78, quantidadeGiro(p.meses[1]))
        .direita(88, quantidadeGiro(p.meses[2]))
        .direita(98, quantidadeGiro(p.total))
        .direita(108, quantidadeGiro(p.media))
        .direita(118, quantidadeGiro(p.estoque));
}

// The title line both reports share: title, group, city and date.
QString tituloGiro(const QString& titulo, const QString& grupo, const QDate& data)
{
    // The city is aligned to end at column 123, so the comma at 124 and the date at 126 follow it
    // directly whatever its length.
    return LinhaModelo(Moldura(137))
        .escreve(3, titulo)
        .escreve(60, QStringLiteral("GRUPO.: "))
        .escreve(68, grupo, 30)
        .direita(123, CidadeGiro())
        .escreve(124, QStringLiteral(", "))
        .escreve(126, DataTexto(data));
}

}  // namespace

std::vector<QDate> MesesDoGiro(const QDate& data)
{
    // Counting from day 1 keeps addMonths from clamping to a shorter month. For 15 January 2024
    // the answer is 1 November 2023, 1 December 2023 and 1 January 2024.
    const QDate m(data.year(), data.month(), 1);
    return {m.addMonths(-2), m.addMonths(-1), m};
}

std::vector<GiroProduto> CarregaGiro(const QDate& data, int grupo)
{
    const auto m = MesesDoGiro(data);
    // The window closes with the month and not with the emission date: for 10 May it runs to 31
    // May, so later sales already recorded in May count too.
    const QDate fim = m[2].addMonths(1).addDays(-1);
    // The CASE bounds are half-open, so a sale on the first of a month counts in that month alone.
    // The LEFT JOINs keep products that have no sales or no stock row. A NULL Inativo counts as
    // active, while a NULL name drops the product.
    QString sql = QStringLiteral(R"(SELECT p.Codigo, p.Nome, v.q1, v.q2, v.q3, e.Quantidade
 FROM Produto p
 LEFT JOIN (SELECT [Codigo do Produto2] AS produto,
                   SUM(CASE WHEN Data < ? THEN Quantidade ELSE 0 END) AS q1,
                   SUM(CASE WHEN Data >= ? AND Data < ? THEN Quantidade ELSE 0 END) AS q2,
                   SUM(CASE WHEN Data >= ? THEN Quantidade ELSE 0 END) AS q3
              FROM Movimento_Lubrificante WHERE Empresa = ? AND Data >= ? AND Data <= ?
             GROUP BY [Codigo do Produto2]) v ON v.produto = p.Codigo
 LEFT JOIN Estoque e ON e.Empresa = ? AND e.[Codigo do Produto2] = p.Codigo
 WHERE COALESCE(p.Inativo, 0) = 0 AND p.Nome >= ' ')");
    // The values are bound by position and must follow the question marks through the text: the
    // CASE bounds, the subquery's filter, then the company again for the stock. The group's
    // condition is added last, and so is its value.
    kvt::db::Params p{m[1], m[1], m[2], m[2], gEmpresa, m[0], fim, gEmpresa};
    if (grupo != 0) {
        sql += QStringLiteral(" AND p.[Codigo do Grupo] = ?");
        p.push_back(grupo);
    }
    // The code settles the order of products with equal names.
    sql += QStringLiteral(" ORDER BY p.Nome, p.Codigo");
    const auto rs = gConexao->AbreRecordset(sql, p);
    std::vector<GiroProduto> out;
    out.reserve(size_t(rs.count()));
    for (int r = 0; r < rs.count(); ++r) {
        GiroProduto g;
        g.codigo = rs.at(r, 0).toInt();
        g.nome = rs.at(r, 1).toString();
        for (int i = 0; i < 3; ++i) {
            g.meses[i] = rs.at(r, 2 + i).toCurrency();
            g.total = g.total + g.meses[i];
        }
        // The divisor stays 3 even when a month had no sales: 30, 0 and 0 give an average of 10.
        g.media = g.total / Currency(3);
        g.estoque = rs.at(r, 5).toCurrency();
        out.push_back(g);
    }
    return out;
}

QString CidadeGiro()
{
    // Trimming comes before the test, so a setting of blanks alone also falls back to the
    // company's city.
    const QString c = LeIni(QStringLiteral("ANALISE DE ESTOQUE"), QStringLiteral("Cidade do Relatório"), gArquivoIni).trimmed();
    return c.isEmpty() ? gCidadeEmpresa.trimmed() : c;
}

TelaGiroEstoque::TelaGiroEstoque(const QString& nomeTela, const QString& titulo, QWidget* parent)
    : RelatorioComDatas(nomeTela, titulo, false, parent), nomeTela_(nomeTela)
{
    // Form_Activate writes the opening audit itself, under the name the derived report passed in.
    setAuditoriaAbertura(false);
    cbo_grupo = ListaGrupos(frm_dados);
    linha(QStringLiteral("&Grupo"), cbo_grupo);
    cbo_tipo_venda = new QComboBox(frm_dados);
    cbo_tipo_venda->setObjectName(QStringLiteral("cbo_tipo_venda"));
    cbo_tipo_venda->addItem(QStringLiteral("> 0"), 1);
    cbo_tipo_venda->addItem(QStringLiteral("= 0"), 2);
    linha(QStringLiteral("&Vendas"), cbo_tipo_venda);
    // The Tab order matches the path the Enter key takes in the handlers below: date, group, sales
    // type, then the print button.
    setTabOrder(msk_data, cbo_grupo);
    setTabOrder(cbo_grupo, cbo_tipo_venda);
    eventos()
        .activate([this] { Form_Activate(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .keyPress(msk_data, [this](int& k) { if (TeclaEnter(k)) cbo_grupo->setFocus(); })
        .keyPress(cbo_grupo, [this](int& k) { if (kvt::shell::EnterNaLista(cbo_grupo, k)) cbo_tipo_venda->setFocus(); })
        .keyPress(cbo_tipo_venda, [this](int& k) { if (kvt::shell::EnterNaLista(cbo_tipo_venda, k)) cmd_imprimir->setFocus(); })
        .gotFocus(cbo_grupo, [this] { kvt::shell::AbreLista(cbo_grupo); })
        .gotFocus(cbo_tipo_venda, [this] { kvt::shell::AbreLista(cbo_tipo_venda); });
    CentralizaForm(this);
}

void TelaGiroEstoque::Form_Activate()
{
    GravaAuditoria(1, nomeTela_, kvt::shell::AuditoriaAbertura);
    // A valid date means the screen was already filled in, so coming back to it keeps the user's
    // choices. The audit above is still written on each activation.
    if (dataEmissao().isValid()) return;
    msk_data->setText(DataTexto(gDataDef));
    cbo_grupo->setCurrentIndex(0);
    cbo_tipo_venda->setCurrentIndex(1);
    cmd_imprimir->setFocus();
}

void TelaGiroEstoque::cmd_data_Click() { Calendario(msk_data, cbo_grupo, nullptr, QString()); }

bool TelaGiroEstoque::ValidaCampos()
{
    // The checks stop at the first refusal. GeraRelatorio derives its months from this date
    // without testing it again.
    if (!dataEmissao().isValid()) return Recusa(msk_data, QStringLiteral("Informe a data de emissão."));
    if (cbo_grupo->currentIndex() < 0) return Recusa(cbo_grupo, QStringLiteral("Escolha o grupo."));
    // Required, though the listing does not depend on it.
    if (cbo_tipo_venda->currentIndex() < 0) return Recusa(cbo_tipo_venda, QStringLiteral("Escolha o tipo de venda."));
    return true;
}

QWidget* TelaGiroEstoque::FocoDepois(bool, bool) { return cmd_sair; }

int TelaGiroEstoque::grupo() const { return GrupoEscolhido(cbo_grupo); }

bool TelaGiroEstoque::GeraRelatorio(bool imprimir)
{
    meses_ = MesesDoGiro(dataEmissao());
    const auto produtos = CarregaGiro(dataEmissao(), grupo());
    // Leaving here means no script is started for an empty list, so Fecho always has at least one
    // product above it.
    if (produtos.empty()) return false;
    return EmiteRoteiro(imprimir, TituloRoteiro(), [&](RoteiroTexto& r) {
        for (const GiroProduto& p : produtos) {
            // The script is not open before the first heading, so the first product prints a
            // heading without a page break.
            if (!r.aberto()) Cabecalho(r);
            else if (r.linhas() >= kLinhasGiro) {
                // Inside the class, Regua() is the virtual member and hides the shell function of
                // that name, so the banner goes over the rule of the report being printed.
                QuebraComBanner(r, Regua(), 17);
                Cabecalho(r);
            }
            r.fonte(QStringLiteral("Sans Serif 17cpi"));
            r.imprime(LinhaProduto(p));
        }
        Fecho(r);
        return true;
    });
}

emissao_analise_giro_estoque::emissao_analise_giro_estoque(QWidget* parent)
    : TelaGiroEstoque(QStringLiteral("emissao_analise_giro_estoque"), QStringLiteral("Emissão da Análise do Giro de Estoque"), parent)
{
}

void emissao_analise_giro_estoque::Cabecalho(RoteiroTexto& r)
{
    ImprimeCabecalhoLargo(r, true);
    r.cabecalho(tituloGiro(QStringLiteral("ANALISE DE GIRO DE ESTOQUE"), cbo_grupo->currentText(), dataEmissao()));
    r.fonte(QStringLiteral("Sans Serif 17cpi"));
    r.cabecalho(kReguaGiro);
    // The months head their cells, so that the heading keeps the body's joints.
    const QByteArray m1 = mesGiro(meses_[0]).toLatin1(), m2 = mesGiro(meses_[1]).toLatin1(), m3 = mesGiro(meses_[2]).toLatin1();
    // The list needs one title for each of the nine cells that the eight joints make, hence the
    // empty third one. The constData() pointers are good only while m1, m2 and m3 live.
    r.cabecalho(TitulosCentrados(kCorpoGiro, {"COD", "DESCRIMINAÇÃO DOS PRODUTOS", "", m1.constData(), m2.constData(), m3.constData(),
                                              "TOTAL", "MEDIA", "ESTOQUE"}));
    r.cabecalho(TitulosCentrados(kCorpoGiro, {"", "", "", "", "", "", "SAIDAS", "SAIDAS", "ATUAL"}));
    r.cabecalho(kReguaGiro);
}

QString emissao_analise_giro_estoque::Regua() const { return kReguaGiro; }

QString emissao_analise_giro_estoque::LinhaProduto(const GiroProduto& p) const
{
    LinhaModelo l(kCorpoGiro);
    // Code 7 prints as 007 and fills columns 2 to 4, up to the joint at 5.
    l.direita(4, Format(p.codigo, QStringLiteral("000"))).escreve(7, p.nome, 40);
    return figurasGiro(l, p);
}

void emissao_analise_giro_estoque::Fecho(RoteiroTexto& r)
{
    r.imprime(kReguaGiro);
    r.fonte(QStringLiteral("Sans Serif 17cpi"));
    // The vertical position is saved before the total line because the directives return to it
    // twice, once before that line and once after it.
    r.diretiva(QStringLiteral("@@y_local = Printer.CurrentY"));
    r.diretiva(QStringLiteral("@@ImprimeTexto \"  \", 1, 2, 2, 1"));
    r.diretiva(QStringLiteral("@@Printer.CurrentY = y_local"));
    r.negrito(true);
    r.imprime(LinhaModelo(kCorpoGiro).escreve(7, QStringLiteral("*** TOTAL")));
    r.diretiva(QStringLiteral("@@Printer.CurrentY = y_local"));
    r.diretiva(QStringLiteral("@@Printer.Print \" \""));
    r.negrito(false);
    r.imprime(kvt::shell::ComBanner(kReguaGiro, 17));
    r.fonte(QStringLiteral("Draft 10cpi"));
    r.imprime(QString());
}

lst_estoque_medio::lst_estoque_medio(QWidget* parent)
    : TelaGiroEstoque(QStringLiteral("lst_estoque_medio"), QStringLiteral("Emissão do Estoque Médio"), parent)
{
}

void lst_estoque_medio::Cabecalho(RoteiroTexto& r)
{
    ImprimeCabecalhoLargo(r, true);
    r.cabecalho(tituloGiro(QStringLiteral("ESTOQUE MEDIO"), cbo_grupo->currentText(), dataEmissao()));
    r.fonte(QStringLiteral("Sans Serif 17cpi"));
    r.cabecalho(kReguaMedio);
    r.cabecalho(QStringLiteral("| CODIGO DO | DESCRIMINAÇÃO DOS PRODUTOS                   |  SAIDAS |  SAIDAS |  SAIDAS |  TOTAL  |  MEDIA  | ESTOQUE |                |"));
    // The blanks start at columns 62, 72 and 82, and each month overwrites its seven characters
    // exactly. Moving a joint in this text means moving these columns and kReguaMedio too.
    r.cabecalho(LinhaModelo(QStringLiteral("|  PRODUTO  |                                              | __/____ | __/____ | __/____ |  SAIDAS |  SAIDAS |  ATUAL  |                |"))
                    .escreve(62, mesGiro(meses_[0]))
                    .escreve(72, mesGiro(meses_[1]))
                    .escreve(82, mesGiro(meses_[2])));
    r.cabecalho(kReguaMedio);
}

QString lst_estoque_medio::Regua() const { return kReguaMedio; }

QString lst_estoque_medio::LinhaProduto(const GiroProduto& p) const
{
    LinhaModelo l(kCorpoMedio);
    // A code has at least three digits, with a thousands separator from four digits on. The wider
    // first cell, up to joint 13, has room for it.
    l.direita(9, Format(p.codigo, QStringLiteral("#,000"))).escreve(17, p.nome, 40);
    return figurasGiro(l, p);
}

void lst_estoque_medio::Fecho(RoteiroTexto& r)
{
    // The table ends directly on its rule, with no total line between the last product and the
    // banner.
    r.negrito(false);
    r.imprime(kvt::shell::ComBanner(kReguaMedio, 17));
    r.fonte(QStringLiteral("Draft 10cpi"));
    r.imprime(QStringLiteral(" "));
}

}  // namespace kvt::stock
