/*
 * Lists the supply notes of an agreement's member customers in a period, with a total for each run
 * of notes and a closing block with the general total in words. The agreement chosen in one combo
 * decides which members the other offers, and the customer behind that choice is kept in cliente_,
 * which both CarregaConveniados and the report's query use. ImprimeNotasConvenio reads the sorted
 * notes once and starts a new group when the member's code changes. Its heading is a local
 * function, so that the first page, the page breaks and the closing page share it.
 */
#include "receivables/lst_nota_abastecimento_convenio.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "receivables/clientes_receber.h"
#include "shell/event_wiring.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <stdexcept>

namespace kvt::receivables {

using kvt::Currency;
using kvt::shell::LinhaModelo;
using kvt::shell::RoteiroTexto;

namespace {

const PerfilRelatorioNotas kPerfilConvenio{.nomeTela = "lst_nota_abastecimento_convenio",
                                           .titulo = "Emissão das Notas de Abastecimento por Convênio",
                                           .selecionados = 2,
                                           .gStringBranco = true,
                                           .aguarde = false};
// The limit is tested once before each note, and up to four lines may follow a test: the previous
// member's total, its rule, the new member's line and the note. The page needs room for them
// beyond this number.
constexpr int kLinhasConvenio = 56;
// The closing block starts a page of its own from this many lines.
constexpr int kLinhasFechamentoConvenio = 48;
// The plus signs stand at columns 1, 14, 25, 34, 77, 88, 105 and 137. The column titles and the
// frame of the note lines use the same places, so a column is widened in all three.
const QString kRegraConvenio = QStringLiteral(
    "+------------+----------+--------+------------------------------------------+----------+----------------+-------------------------------+");

}  // namespace

// Builds the two combos, fills the agreements and sets the path of the Enter key. The members are
// not loaded here, as they depend on the agreement chosen later.
lst_nota_abastecimento_convenio::lst_nota_abastecimento_convenio(QWidget* parent) : RelatorioNotas(kPerfilConvenio, parent)
{
    dtcboCliente = new QComboBox(frm_dados);
    dtcboCliente->setObjectName(QStringLiteral("dtcboCliente"));
    grade()->addWidget(dtcboCliente, linha(QStringLiteral("C&liente/Convênio"), dtcboCliente), 1, 1, 3);
    cbo_cliente_conveniado = new QComboBox(frm_dados);
    cbo_cliente_conveniado->setObjectName(QStringLiteral("cbo_cliente_conveniado"));
    grade()->addWidget(cbo_cliente_conveniado, linha(QStringLiteral("Clie&nte conveniado"), cbo_cliente_conveniado), 1, 1, 3);
    // Offers just customers whose agreement code is above 1. The code as second sort key gives
    // customers of the same name a fixed order.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Codigo, [Razao Social] FROM Cliente WHERE [Codigo do Convenio] > 1 ORDER BY [Razao Social], Codigo"));
    for (int i = 0; i < rs.count(); ++i) dtcboCliente->addItem(rs.at(i, 1).toString().trimmed(), rs.at(i, 0).toInt());
    // Qt selects the first item added to an empty combo, so the choice is removed to keep an
    // agreement from being taken unasked.
    dtcboCliente->setCurrentIndex(-1);
    CadeiaEnter({{msk_data, msk_data_i},
                 {msk_data_i, msk_data_f},
                 {msk_data_f, dtcboCliente},
                 {dtcboCliente, cbo_cliente_conveniado},
                 {cbo_cliente_conveniado, cmd_imprimir}});
    DepoisDoPeriodo(dtcboCliente);
    // Leaving the agreement loads its members, and entering the member combo opens its list at
    // once.
    eventos()
        .lostFocus(dtcboCliente, [this] { dtcboCliente_LostFocus(); })
        .gotFocus(cbo_cliente_conveniado, [this] { cbo_cliente_conveniado->showPopup(); });
}

// Starts with the default agreement where one is set, with the whole membership chosen and the
// period empty.
void lst_nota_abastecimento_convenio::PrimeiraAtivacao()
{
    // The installation's agreement customer, none unless set.
    const int padrao = ClienteConvenioTodasEmpresas();
    EscolheCliente(dtcboCliente, padrao);
    // Starts from a blank customer, and goes back to one if the default code is not found, so that
    // no half-filled record stays in cliente_.
    cliente_ = cCliente();
    if (padrao > 0 && !cliente_.LocalizarCodigo(padrao)) cliente_ = cCliente();
    CarregaConveniados();
    cbo_cliente_conveniado->setCurrentIndex(0);
    msk_data_i->clear();
    msk_data_f->clear();
    cmd_imprimir->setFocus();
}

// Rebuilds the list from cliente_, which has to be set before the call. The list is cleared first,
// so repeated calls do not double the names.
void lst_nota_abastecimento_convenio::CarregaConveniados()
{
    cbo_cliente_conveniado->clear();
    // The value 0 of this entry is what ImprimeNotasConvenio reads as no restriction to one
    // member.
    cbo_cliente_conveniado->addItem(QStringLiteral("Todos os Clientes"), 0);
    if (cliente_.Codigo <= 0) return;
    // The members are searched by cliente_.TipoCliente and not by the customer's own code. The
    // report's query joins on the same value, so the two must change together.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT [Codigo do Conveniado], Nome FROM Cliente_Conveniado WHERE [Codigo do Convenio] = ?"
                       " ORDER BY Nome, [Codigo do Conveniado]"),
        {cliente_.TipoCliente});
    for (int i = 0; i < rs.count(); ++i) cbo_cliente_conveniado->addItem(rs.at(i, 1).toString().trimmed(), rs.at(i, 0).toInt());
}

// With no agreement chosen, or one not found, cliente_ and the member list stay as they were. The
// lookup uses a local record for that reason and copies it after success.
void lst_nota_abastecimento_convenio::dtcboCliente_LostFocus()
{
    const int codigo = ClienteEscolhido(dtcboCliente);
    if (codigo <= 0) return;
    cCliente c;
    if (!c.LocalizarCodigo(codigo)) return;
    cliente_ = c;
    CarregaConveniados();
    cbo_cliente_conveniado->setCurrentIndex(-1);
}

// An index below 0 means nothing was chosen. The entry for the whole membership has index 0 and
// passes.
bool lst_nota_abastecimento_convenio::ValidaProprios()
{
    if (ClienteEscolhido(dtcboCliente) <= 0) return Recusa(dtcboCliente, QStringLiteral("Escolha o cliente/convênio."));
    if (cbo_cliente_conveniado->currentIndex() < 0)
        return Recusa(cbo_cliente_conveniado, QStringLiteral("Escolha o cliente conveniado."));
    return true;
}

// EmiteRoteiro gets the writing of the lines as a function, whose result tells whether there was
// anything to list.
bool lst_nota_abastecimento_convenio::GeraRelatorio(bool imprimir)
{
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório de Nota de Abastecimento por Convênio"),
                        [this](RoteiroTexto& r) { return ImprimeNotasConvenio(r); });
}

// Returns false when no note is found or the general total is not above zero, and throws when the
// query fails. The inner join keeps out notes whose member is not registered in this agreement,
// while the left join keeps notes whose product is missing.
bool lst_nota_abastecimento_convenio::ImprimeNotasConvenio(RoteiroTexto& r)
{
    // The members' notes of every company in one query, member by member in name order.
    QString sql = QStringLiteral(
        "SELECT n.[Codigo do Conveniado], cc.Nome AS Conveniado, n.[Data do Abastecimento], n.[Numero da Nota],"
        " n.[Codigo do Produto2], p.Nome AS Produto, n.Quantidade, n.[Valor Total], n.Empresa"
        " FROM Movimento_Nota_Abastecimento n"
        " JOIN Cliente_Conveniado cc ON cc.[Codigo do Convenio] = ? AND cc.[Codigo do Conveniado] = n.[Codigo do Conveniado]"
        " LEFT JOIN Produto p ON p.Codigo = n.[Codigo do Produto2]"
        " WHERE n.[Codigo do Cliente] = ? AND n.[Data do Abastecimento] >= ? AND n.[Data do Abastecimento] <= ?");
    // The values follow the order of the question marks: agreement code in the join, customer,
    // first and last date. The member, if one was chosen, is added last together with its
    // condition.
    kvt::db::Params p{cliente_.TipoCliente, cliente_.Codigo, dataInicial(), dataFinal()};
    const int membro = cbo_cliente_conveniado->currentData().toInt();
    if (membro > 0) {
        sql += QStringLiteral(" AND n.[Codigo do Conveniado] = ?");
        p.push_back(membro);
    } else {
        // Without a chosen member, notes that carry no member code are still left out.
        sql += QStringLiteral(" AND n.[Codigo do Conveniado] > 0");
    }
    // The code comes right after the name, so two members with the same name do not mix their
    // notes and the change of code below marks a true change of member.
    sql += QStringLiteral(" ORDER BY cc.Nome, n.[Codigo do Conveniado], n.[Data do Abastecimento], n.[Numero da Nota],"
                          " n.[Codigo do Produto2], n.Empresa");
    const auto rs = gConexao->AbreRecordset(sql, p);
    // Tested before the count, since a failed reading would otherwise pass for a period without
    // notes.
    if (rs.failed()) throw std::runtime_error(("Não foi possível ler as notas.\n" + rs.error()).toStdString());
    if (rs.count() == 0) return false;

    const QString codigoConvenio = Format(ClienteEscolhido(dtcboCliente), QStringLiteral("000"));
    const QString nomeConvenio = dtcboCliente->currentText();
    // The page number is read from r at each call, so a heading written after a break shows the
    // new page.
    auto cabecalho = [&] {
        r.cabecalho(kvt::shell::Regua(80));
        r.negrito(true);
        // The number takes columns 76 to 78, right over the three underscores of the model.
        r.cabecalho(LinhaModelo(QStringLiteral("|                                                                  Página: ___ |"))
                        .escreve(3, gNomeEmpresa, 40)
                        .escreve(76, Format(r.pagina(), QStringLiteral("000"))));
        r.negrito(false);
        r.cabecalho(LinhaTitulo(QStringLiteral("RELAÇÃO DAS NOTAS DE ABASTECIMENTO POR CONVENIO")));
        r.cabecalho(LinhaModelo(QStringLiteral("| NOME DO CONVÊNIO........:                                                    |"))
                        .escreve(29, codigoConvenio, 3)
                        .escreve(33, nomeConvenio, 40));
        // The dates have ten characters and cover the two blank patterns, at columns 29 to 38 and
        // 42 to 51.
        r.cabecalho(LinhaModelo(QStringLiteral("| REFERENTE AO PERÍODO DE.: __/__/____ A __/__/____                            |"))
                        .escreve(29, Format(dataInicial(), QStringLiteral("dd/mm/yyyy")))
                        .escreve(42, Format(dataFinal(), QStringLiteral("dd/mm/yyyy"))));
        // The table's 137 columns need the narrower type: at 17 per inch they take about 8.1
        // inches, close to the 8 inches of 80 columns at 10 per inch.
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.negrito(false);
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.cabecalho(kRegraConvenio);
        r.cabecalho(QStringLiteral(
            "|    DATA    | N.  NOTA | CÓDIGO | DISCRIMINAÇÃO DOS PRODUTOS               |QUANTIDADE|VALOR DO PRODUTO|            EMPRESA            |"));
        r.cabecalho(kRegraConvenio);
    };
    const QString moldura105 = kvt::shell::Moldura(137, {105});
    Currency totalMembro, totalGeral;
    // Prints the member's sum, closes the group with a rule and sets the sum back to zero, without
    // which the next member would start with it.
    auto totalConveniado = [&] {
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.negrito(true);
        r.imprime(LinhaModelo(moldura105)
                      .escreve(68, QStringLiteral("Total do Conveniado.: "))
                      .direita(103, Format(totalMembro, QStringLiteral("###,###,##0.00"))));
        r.negrito(false);
        r.imprime(kRegraConvenio);
        totalMembro = Currency();
    };
    // Empty before the first note, so the first comparison differs whatever the code is and the
    // first member gets its line.
    std::optional<int> ultimoMembro;
    r.iniciaPagina();
    cabecalho();
    for (int i = 0; i < rs.count(); ++i) {
        r.quebraPaginaAlem(kLinhasConvenio, kRegraConvenio, cabecalho);
        const int codigo = rs.at(i, 0).toInt();
        if (ultimoMembro != codigo) {
            // On the first note nothing has been added yet, so no total appears above the first
            // member. For notes of members 5, 5 and 9, the total of 5 is printed on reaching 9,
            // and that of 9 after the loop.
            if (totalMembro > Currency()) totalConveniado();
            r.fonte(QStringLiteral("Draft 10cpi"));
            r.imprime(LinhaModelo(QString(80, u' '))
                          .escreve(1, QStringLiteral("| Conveniado.: "))
                          .direita(23, Format(codigo, QStringLiteral("###,###")))
                          .escreve(25, rs.at(i, 1).toString(), 40)
                          .escreve(80, QStringLiteral("|")));
            ultimoMembro = codigo;
        }
        // A null name comes from the left join and means the note's product is not in the product
        // table; the note is still listed and added up.
        const QString produto = rs.at(i, 5).isNull() ? QStringLiteral("** Não Cadastrado **") : rs.at(i, 5).toString();
        const Currency valor = rs.at(i, 7).toCurrency();
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        // The right-aligned values end two columns before their bar: 23 before 25, 32 before 34,
        // 86 before 88 and 103 before 105.
        r.imprime(LinhaModelo(kvt::shell::Moldura(137, {14, 25, 34, 77, 88, 105}))
                      .escreve(3, Format(rs.at(i, 2).toDate(), QStringLiteral("dd/mm/yyyy")))
                      .direita(23, NumeroNaColuna(rs.at(i, 3).toInt64(), QStringLiteral("###,##0"), 9))
                      .direita(32, Format(rs.at(i, 4).toInt(), QStringLiteral("##,000")))
                      .escreve(36, produto, 40)
                      .direita(86, Format(rs.at(i, 6).toCurrency(), QStringLiteral("####,##0.00")))
                      .direita(103, Format(valor, QStringLiteral("###,###,##0.00")))
                      .escreve(120, Format(rs.at(i, 8).toInt(), QStringLiteral("00"))));
        totalMembro += valor;
        totalGeral += valor;
    }
    if (totalGeral <= Currency()) return false;
    // No change of code follows the last member, so its total is printed here.
    totalConveniado();

    // The closing block below has twelve lines from the general total to the final blank one. The
    // break is decided once, before the first of them, so that they stay together, and the new
    // page gets the full heading.
    if (r.linhas() >= kLinhasFechamentoConvenio) {
        r.cabecalho(QString(137, u' '));
        r.quebraPagina();
        cabecalho();
    }
    r.fonte(QStringLiteral("Sans Serif 17cpi"));
    r.negrito(true);
    r.cabecalho(LinhaModelo(moldura105)
                    .escreve(68, QStringLiteral("Total Geral.........: "))
                    .direita(103, Format(totalGeral, QStringLiteral("###,###,##0.00"))));
    r.negrito(false);
    r.cabecalho(QStringLiteral(
        "+--------------------------------------------------------------------------------------+----------------+-------------------------------+"));
    // The words may take 131 characters from column 4, ending at 134, just before the closing
    // bracket at 135; the line keeps the table's width of 137.
    r.cabecalho(LinhaModelo(QString(137, u'*'))
                    .escreve(1, QStringLiteral("| ("))
                    .escreve(4, ValorExtenso(totalGeral), 131)
                    .escreve(135, QStringLiteral(") |")));
    const QString moldura = kvt::shell::Moldura(137);
    r.negrito(true);
    r.cabecalho(moldura);
    r.negrito(false);
    r.cabecalho(moldura);
    r.cabecalho(LinhaModelo(moldura).escreve(63, QStringLiteral("Atenciosamente,")));
    r.cabecalho(moldura);
    r.cabecalho(LinhaModelo(moldura).escreve(50, QString(40, u'_')));
    // Trimmed first, because its length decides the column and blanks at the end would push the
    // name to the left.
    const QString empresa = gNomeEmpresa.trimmed();
    // Centred under the line, a half going to the even column as the system rounds.
    const int coluna = 50 + int(std::nearbyint((40 - int(empresa.size())) / 2.0));
    // The signature line covers columns 50 to 89. A name of 17 letters leaves 23, whose half 11.5
    // is taken as 12, giving column 62; one of 19 letters has 10.5 taken as 10, giving column 60.
    r.cabecalho(LinhaModelo(moldura).escreve(coluna, empresa, 40));
    r.cabecalho(moldura);
    r.cabecalho(kvt::shell::ComBanner(kvt::shell::Regua(137), 5));
    r.fonte(QStringLiteral("Draft 10cpi"));
    r.cabecalho(QStringLiteral("  "));
    return true;
}

}  // namespace kvt::receivables
