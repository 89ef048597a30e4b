/*
 * Builds the stock card on an 80-column text page from entries and sales read separately.
 * GeraRelatorio first selects the products that moved, then loads their entries and sales into two
 * maps keyed by product code, and with the coupon box ticked also the opening balances. The print
 * routine then walks the products in query order and merges the two lists by date, looking just at
 * the head of each, so both queries must return a product's rows in date order. ValidaCampos
 * guards the dates and list choices that the queries take as they are. Balance and totals are
 * local to one product and start again with the next.
 */
#include "stock/lst_movimentacao_estoque.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cCfop.h"
#include "shell/event_wiring.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "stock/entrada_produto.h"
#include "stock/linhas_estoque.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <map>
#include <optional>
#include <vector>

namespace kvt::stock {

using kvt::Currency;
using kvt::shell::DataTexto;
using kvt::shell::LinhaModelo;
using kvt::shell::Moldura;
using kvt::shell::Regua;
using kvt::shell::RoteiroTexto;

namespace {

const QString kTelaCartao = QStringLiteral("lst_movimentacao_estoque");
// The limit is tested before a line is printed and has to be passed: at 57 counted lines one more
// still goes on the page, at 58 the page closes.
constexpr int kLinhasCartao = 57;
// The numbers are the columns of the inner vertical bars. Values are therefore right-aligned to
// 18, 49, 62, 75 and 79, the last column before a bar; moving a bar means moving these positions
// and the heading text too.
const QString kSeparadorCartao = Regua(80, {12, 19, 37, 50, 63, 76});
const QString kCorpoCartao = Moldura(80, {12, 19, 37, 50, 63, 76});
// The total line has no bar at column 12, because its label starts at column 2 and runs through
// column 18.
const QString kTotalCartao = Moldura(80, {19, 37, 50, 63, 76});

// One printed line of the card, whichever table it comes from. The loaders fill it by position in
// braces, so a field added or moved here must be followed in both of them.
struct MovimentoCartao {
    QDate data;
    bool entrada = false;
    QString documento;     // the entry's document, or "Per." and the sale's period
    // Trimmed when loaded and left empty for a sale; the missing-code message depends on an empty
    // text meaning no code.
    QString cfop;
    // As stored, with no direction in it: whether it adds or subtracts is settled when the line is
    // printed.
    Currency quantidade;
    // The coupon's operator or the employee of the sundry sale; 0 on an entry, which leaves the
    // last column blank.
    int vendedor = 0;
    int tipo = 0;          // the entry's type
};

struct ProdutoCartao {
    int codigo = 0;
    QString nome;
};

// No thousands separator: the mask is 12 characters long, the width of each of the three amount
// columns.
QString quantidadeCartao(Currency v) { return Format(v, QStringLiteral("########0.00")); }

// Fits a document number into the six columns 13 to 18. A numeric text loses its leading zeros, so
// "000123" gives "123"; any other keeps its last six characters, so "NF-0012345" gives "012345".
// An empty text fails the conversion and stays empty.
QString documentoCartao(const QString& doc)
{
    bool numero = false;
    const qlonglong n = doc.trimmed().toLongLong(&numero);
    return numero ? Format(n, QStringLiteral("#####0")) : doc.trimmed().right(6);
}

}  // namespace

lst_movimentacao_estoque::lst_movimentacao_estoque(QWidget* parent)
    : RelatorioComDatas(kTelaCartao, QStringLiteral("Emissão da Movimentação do Estoque"), true, parent)
{
    // Form_Activate records the opening itself, so the base class is told not to.
    setAuditoriaAbertura(false);
    cbo_grupo = ListaTodosGrupos(frm_dados, "cbo_grupo");
    cbo_produto = ListaTodosProdutos(frm_dados, "cbo_produto");
    linha(QStringLiteral("&Grupo"), cbo_grupo);
    linha(QStringLiteral("&Produto"), cbo_produto);
    chkCupomFiscal = new QCheckBox(QStringLiteral("Cupom Fiscal"), frm_dados);
    chkCupomFiscal->setObjectName(QStringLiteral("chkCupomFiscal"));
    grade()->addWidget(chkCupomFiscal, proximaLinha(), 1, Qt::AlignLeft);
    // The group list is outside this chain; the second one leads from it to the product, where
    // this chain goes on to the view button.
    QWidget* const ordem[] = {msk_data, msk_data_i, msk_data_f, cbo_produto, cmd_visualizar};
    EnterEncadeado(eventos(), ordem);
    QWidget* const grupo[] = {cbo_grupo, cbo_produto};
    EnterEncadeado(eventos(), grupo);
    eventos()
        .activate([this] { Form_Activate(); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    DiaSelecionadoAoEntrar();
    CentralizaForm(this);
}

// Runs on each activation and writes the audit record each time. The defaults are set just while
// the issue date is not valid, so coming back to the form keeps the period and the choices already
// made.
void lst_movimentacao_estoque::Form_Activate()
{
    GravaAuditoria(1, kTelaCartao, kvt::shell::AuditoriaAbertura);
    if (dataEmissao().isValid()) return;
    // All three fields take the working date, so the default period is that single day.
    for (QLineEdit* c : {msk_data, msk_data_i, msk_data_f}) c->setText(DataTexto(gDataDef));
    cbo_grupo->setCurrentIndex(0);
    cbo_produto->setCurrentIndex(0);
    cmd_imprimir->setFocus();
}

void lst_movimentacao_estoque::cmd_data_Click() { Calendario(msk_data, msk_data_i, cbo_produto, QStringLiteral(" ")); }
void lst_movimentacao_estoque::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, cbo_produto, QStringLiteral(" ")); }
// No date field follows the final date, so the product list is passed in both places.
void lst_movimentacao_estoque::cmd_data_f_Click() { Calendario(msk_data_f, cbo_produto, cbo_produto, QStringLiteral(" ")); }

// Stops at the first field refused. The two ends of the period are checked one by one, not against
// each other: a start after the end passes here, matches no row, and GeraRelatorio then returns
// false.
bool lst_movimentacao_estoque::ValidaCampos()
{
    if (!dataEmissao().isValid()) return Recusa(msk_data, QStringLiteral("Informe a data de emissão."));
    // A period that is no date would read every movement or none: refused.
    if (!dataInicial().isValid()) return Recusa(msk_data_i, QStringLiteral("Informe a data inicial."));
    if (!dataFinal().isValid()) return Recusa(msk_data_f, QStringLiteral("Informe a data final."));
    if (cbo_grupo->currentIndex() < 0) return Recusa(cbo_grupo, QStringLiteral("Escolha o grupo."));
    if (cbo_produto->currentIndex() < 0) return Recusa(cbo_produto, QStringLiteral("Escolha o produto."));
    return true;
}

QWidget* lst_movimentacao_estoque::FocoDepois(bool, bool) { return cmd_sair; }

// Returns false when there is nothing to print, either because no product moved or because no page
// was opened. The reading is finished before the print routine starts.
bool lst_movimentacao_estoque::GeraRelatorio(bool imprimir)
{
    const QDate inicial = dataInicial(), final = dataFinal();
    const int grupo = CodigoDaLista(cbo_grupo), produto = CodigoDaLista(cbo_produto);
    const bool cupom = chkCupomFiscal->isChecked();
    kvt::db::cConexao& con = *gConexao;

    // The products that moved: an entry of any type or a sale of the chosen source.
    QString sql = QStringLiteral(
        "SELECT p.Codigo, p.Nome FROM Produto p INNER JOIN Grupo g ON g.Codigo = p.[Codigo do Grupo] WHERE (EXISTS"
        " (SELECT 1 FROM Entrada_Produto e WHERE e.Empresa = ? AND e.[Codigo do Produto] = p.Codigo"
        " AND e.[Data da Entrada] >= ? AND e.[Data da Entrada] <= ?) OR EXISTS (SELECT 1 FROM Movimento_Lubrificante m"
        " WHERE m.Empresa = ? AND m.[Codigo do Produto2] = p.Codigo AND m.Data >= ? AND m.Data <= ?)");
    // One group of company, start and end for each EXISTS, in the order of the question marks. A
    // condition added to the text must add its values at the same point.
    kvt::db::Params p{gEmpresa, inicial, final, gEmpresa, inicial, final};
    if (cupom) {
        sql += QStringLiteral(" OR EXISTS (SELECT 1 FROM Movimento_Cupom_Fiscal c WHERE c.Empresa = ? AND c.[Codigo do Produto] = p.Codigo"
                              " AND c.Data >= ? AND c.Data <= ? AND c.[Cupom Cancelado] = 0 AND c.[Item Cancelado] = 0)");
        p.insert(p.end(), {gEmpresa, inicial, final});
    }
    // Closes the parenthesis opened after WHERE, once the optional coupon test is in. Without it
    // the group and product filters below would bind to the last OR alone and let other products
    // through.
    sql += u')';
    // Holds a pattern, not a finished condition, because the product column has a different name
    // in Movimento_Lubrificante; filtroDe puts the name in, and pf carries the value to append to
    // each query's parameters.
    QString filtro;
    kvt::db::Params pf;
    // The group narrows the product query alone. Movements of other groups are still loaded below,
    // but the print loop never looks them up.
    if (grupo > 0) {
        sql += QStringLiteral(" AND p.[Codigo do Grupo] = ?");
        p.push_back(grupo);
    }
    if (produto > 0) {
        sql += QStringLiteral(" AND p.Codigo = ?");
        p.push_back(produto);
        filtro = QStringLiteral(" AND %1 = ?");
        pf.push_back(produto);
    }
    // The group's code follows its name so that two groups of the same name do not mix their
    // products.
    sql += QStringLiteral(" ORDER BY g.Nome, g.Codigo, p.Nome, p.Codigo");
    const auto filtroDe = [&](const QString& coluna) { return filtro.isEmpty() ? QString() : filtro.arg(coluna); };
    std::vector<ProdutoCartao> produtos;
    {
        const auto rs = con.AbreRecordset(sql, p);
        for (int r = 0; r < rs.count(); ++r) produtos.push_back({rs.at(r, 0).toInt(), rs.at(r, 1).toString()});
    }
    if (produtos.empty()) return false;

    // Entries (inventories never shown) and sales of the period, each product's in date order.
    std::map<int, std::vector<MovimentoCartao>> entradas, vendas;
    {
        kvt::db::Params pe{gEmpresa, inicial, final};
        pe.insert(pe.end(), pf.begin(), pf.end());
        // Type 3 is left out here but not in the product query, so a product whose one movement is
        // an inventory is selected and then has no line to print.
        const auto rs = con.AbreRecordset(
            QStringLiteral("SELECT [Codigo do Produto], [Data da Entrada], [Numero do Documento], CFOP, Quantidade, [Tipo da Entrada]"
                           " FROM Entrada_Produto"
                           " WHERE Empresa = ? AND [Data da Entrada] >= ? AND [Data da Entrada] <= ? AND [Tipo da Entrada] <> 3") +
                filtroDe(QStringLiteral("[Codigo do Produto]")) +
                QStringLiteral(" ORDER BY [Codigo do Produto], [Data da Entrada], [Numero do Documento], CFOP"),
            pe);
        for (int r = 0; r < rs.count(); ++r)
            entradas[rs.at(r, 0).toInt()].push_back(
                {rs.at(r, 1).toDate(), true, rs.at(r, 2).toString(), rs.at(r, 3).toString().trimmed(), rs.at(r, 4).toCurrency(), 0,
                 rs.at(r, 5).toInt()});
    }
    {
        kvt::db::Params pv{gEmpresa, inicial, final};
        pv.insert(pv.end(), pf.begin(), pf.end());
        // Both selects return product, date, period, quantity and person in the same order, so one
        // loop reads either. Cancelled coupons and cancelled items are left out, as in the product
        // query.
        const QString sv =
            cupom ? QStringLiteral("SELECT [Codigo do Produto], Data, Periodo, Quantidade, Operador FROM Movimento_Cupom_Fiscal"
                                   " WHERE Empresa = ? AND Data >= ? AND Data <= ? AND [Item Cancelado] = 0 AND [Cupom Cancelado] = 0") +
                        filtroDe(QStringLiteral("[Codigo do Produto]")) +
                        QStringLiteral(" ORDER BY [Codigo do Produto], Data, Periodo")
                  : QStringLiteral("SELECT [Codigo do Produto2], Data, Periodo, Quantidade, [Codigo do Funcionario]"
                                   " FROM Movimento_Lubrificante WHERE Empresa = ? AND Data >= ? AND Data <= ?") +
                        filtroDe(QStringLiteral("[Codigo do Produto2]")) +
                        QStringLiteral(" ORDER BY [Codigo do Produto2], Data, Periodo");
        const auto rs = con.AbreRecordset(sv, pv);
        for (int r = 0; r < rs.count(); ++r)
            vendas[rs.at(r, 0).toInt()].push_back({rs.at(r, 1).toDate(), false,
                                                   QStringLiteral("Per.") + rs.at(r, 2).toString().trimmed(), {},
                                                   rs.at(r, 3).toCurrency(), rs.at(r, 4).toInt()});
    }
    // The opening balance: the archived inventory of the day before.
    QHash<int, Currency> abertura;
    // For a period starting on the 10th this reads the stock archived on the 9th. A product
    // without a row there opens at 0, as do all products when the sundry sales are used.
    if (cupom) {
        const auto rs = con.AbreRecordset(QStringLiteral("SELECT [Codigo do Produto2], Quantidade FROM Estoque2 WHERE Empresa = ? AND Data = ?"),
                                          {gEmpresa, inicial.addDays(-1)});
        for (int r = 0; r < rs.count(); ++r) abertura.insert(rs.at(r, 0).toInt(), rs.at(r, 1).toCurrency());
    }
    SinaisEstoqueCfop sinais;
    sinais.Carrega();
    // An entry line moves the card as its posting moved the stock: an invoice by its CFOP, any
    // other line in. An invoice's code without its register row is told, and comes in.
    const auto sentido = [&](const MovimentoCartao& m) {
        // An absent sign and an empty code are different cases: the message is shown for a normal
        // entry that names a code not found, once for each such line, while an entry with no code
        // passes silently.
        const std::optional<QString> s = sinais.Sinal(m.cfop);
        if (m.tipo == EntradaNormal && !s && !m.cfop.isEmpty()) {
            FechaAguarde();
            kvt::ui::MsgBox(SinaisEstoqueCfop::MensagemInexistente(m.cfop), kvt::ui::vbCritical, QStringLiteral("Erro de Integridade"));
        }
        return EfeitoDaEntrada(m.tipo, s).sentido;
    };

    const QString cidade = gCidadeEmpresa.trimmed();
    const QDate emissao = dataEmissao();
    // The routine captures the lists, dates and flags by reference, so it has to run before
    // GeraRelatorio returns.
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório de Movimentação do Estoque"), [&](RoteiroTexto& r) {
        const auto cabecalhoPagina = [&] {
            r.iniciaPagina();
            r.diretiva(QStringLiteral("@@Printer.Print \" \""));
            r.fonte(QStringLiteral("Draft 10cpi"));
            r.diretiva(QStringLiteral("@@Printer.CurrentY = 0"));
            r.cabecalho(Regua(80));
            r.negrito(true);
            r.cabecalho(LinhaModelo(Moldura(80)).escreve(3, gNomeEmpresa, 40).escreve(68, QStringLiteral("Página: "))
                            .escreve(76, Format(r.pagina(), QStringLiteral("000"))));
            r.negrito(false);
            // The city ends at column 66, followed by the comma at 67 and the date from 69, so the
            // two stay together whatever the length of the name.
            r.cabecalho(LinhaModelo(Moldura(80))
                            .escreve(3, QStringLiteral("MOVIMENTACAO DE ESTOQUE"))
                            .direita(66, cidade)
                            .escreve(67, QStringLiteral(", "))
                            .escreve(69, DataTexto(emissao)));
            r.cabecalho(LinhaModelo(Moldura(80))
                            .escreve(3, QStringLiteral("REFERENTE A.......: "))
                            .escreve(23, DataTexto(inicial))
                            .escreve(33, QStringLiteral(" A "))
                            .escreve(36, DataTexto(final)));
        };
        // A page past its lines closes under the banner and opens anew.
        const auto quebra = [&](int colunaBanner) {
            if (r.linhas() <= kLinhasCartao) return false;
            r.cabecalho(kvt::shell::ComBanner(kSeparadorCartao, colunaBanner));
            r.diretiva(QStringLiteral("@@Printer.NewPage"));
            cabecalhoPagina();
            return true;
        };
        const auto cabecalhoColunas = [&] {
            // The result is not needed, since the column headings are printed next in either case.
            quebra(5);
            r.imprime(kSeparadorCartao);
            r.imprime(QStringLiteral("|   DATA   |N.NOTA|DESC. MOVIMENTO  |  ENTRADAS  |   SAIDAS   |   SALDOS   |VEN|"));
            r.imprime(kSeparadorCartao);
        };
        const auto cabecalhoProduto = [&](const ProdutoCartao& pr, Currency saldo) {
            quebra(26);
            // With no line counted on the page there are no columns above to close, so a plain
            // rule is drawn instead of one marked at the bars.
            r.imprime(r.linhas() == 0 ? Regua(80) : kSeparadorCartao);
            r.negrito(true);
            r.imprime(LinhaModelo(Moldura(80))
                          .escreve(2, QStringLiteral(" PRODUTO.:"))
                          .direita(17, Format(pr.codigo, QStringLiteral("#,000")))
                          .escreve(19, pr.nome, 40)
                          .direita(75, quantidadeCartao(saldo)));
            r.negrito(false);
        };
        for (const ProdutoCartao& pr : produtos) {
            // Opens the first page with the first product; later pages come from quebra.
            if (!r.aberto()) cabecalhoPagina();
            Currency inicialSaldo, somaEntradas, somaSaidas, saldo;
            if (cupom && abertura.contains(pr.codigo)) inicialSaldo = saldo = abertura.value(pr.codigo);
            // The index operator creates an empty list for a product without entries or without
            // sales, so both references are valid and the loop needs no special case.
            const std::vector<MovimentoCartao>& e = entradas[pr.codigo];
            const std::vector<MovimentoCartao>& v = vendas[pr.codigo];
            size_t ie = 0, iv = 0;
            bool cabecalhos = false;
            // Day by day: the day's entries, then its sales.
            while (ie < e.size() || iv < v.size()) {
                // On equal dates the entry goes first. With entries on days 3 and 5 and sales on
                // days 3 and 4, the lines come out as entry 3, sale 3, sale 4, entry 5. Once one
                // list is used up, the other supplies the rest.
                const bool entrada = ie < e.size() && (iv >= v.size() || e[ie].data <= v[iv].data);
                const MovimentoCartao& m = entrada ? e[ie++] : v[iv++];
                // The product's headings carry its balance before the line.
                if (!cabecalhos) {
                    cabecalhos = true;
                    cabecalhoColunas();
                    cabecalhoProduto(pr, saldo);
                } else if (quebra(5)) {
                    // A detail that opens a page carries the product's headings again.
                    cabecalhoColunas();
                    cabecalhoProduto(pr, saldo);
                }
                LinhaModelo l(kCorpoCartao);
                l.escreve(2, DataTexto(m.data));
                if (entrada) {
                    // The sign picks column and total, not the description: an entry that takes
                    // stock out goes under the outputs. With a balance of 10.00, an entry of 4.00
                    // with a negative sign leaves 6.00. A zero sign prints the line without a
                    // quantity and keeps the balance.
                    const int s = sentido(m);
                    l.direita(18, documentoCartao(m.documento)).escreve(20, QStringLiteral("ENTRADA P/COMPRA"), 17);
                    if (s < 0) {
                        somaSaidas += m.quantidade;
                        saldo -= m.quantidade;
                        l.direita(62, quantidadeCartao(m.quantidade));
                    } else if (s > 0) {
                        somaEntradas += m.quantidade;
                        saldo += m.quantidade;
                        l.direita(49, quantidadeCartao(m.quantidade));
                    }
                } else {
                    somaSaidas += m.quantidade;
                    saldo -= m.quantidade;
                    l.direita(18, m.documento).escreve(20, QStringLiteral("SAIDA POR VENDAS"), 17).direita(62, quantidadeCartao(m.quantidade));
                    if (m.vendedor > 0) l.direita(79, Format(m.vendedor, QStringLiteral("##0")));
                }
                l.direita(75, quantidadeCartao(saldo));
                r.imprime(l);
            }
            // Skips the total when all four amounts are zero, as for a selected product with no
            // line and no opening balance. A product with just an opening balance still gets its
            // total line, without headings.
            if (inicialSaldo == Currency() && somaEntradas == Currency() && somaSaidas == Currency() && saldo == Currency()) continue;
            quebra(5);
            r.imprime(kSeparadorCartao);
            LinhaModelo t(kTotalCartao);
            t.escreve(2, QStringLiteral(" TOTAL DO PRODUTO"));
            // The opening amount is written in the description column, ending at 31. Opening,
            // entries and outputs are left blank unless above zero; the closing balance is always
            // printed.
            if (inicialSaldo > Currency()) t.direita(31, quantidadeCartao(inicialSaldo));
            if (somaEntradas > Currency()) t.direita(49, quantidadeCartao(somaEntradas));
            if (somaSaidas > Currency()) t.direita(62, quantidadeCartao(somaSaidas));
            t.direita(75, quantidadeCartao(saldo));
            r.imprime(t);
        }
        if (!r.aberto() || r.pagina() == 0) return false;
        r.imprime(kvt::shell::ComBanner(kSeparadorCartao, 5));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.imprime(QString());
        return true;
    });
}

}  // namespace kvt::stock
