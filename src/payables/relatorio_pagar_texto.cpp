/*
 * Writes the payables reports made of fixed-width text: settlements, entries for checking, and a
 * special listing that can end in a ten-day summary by company. GeraRelatorio in each class hands
 * EmiteRoteiro a function that turns the selection into SQL with bound parameters, walks the rows
 * in query order and sends 137-column lines to a RoteiroTexto. The first row starts the page; a
 * line-count test before a row closes a full page and repeats the heading. A sum that is not
 * positive ends in a message and false. Rules, frames and write positions describe the same
 * columns and must change together.
 */
#include "payables/relatorio_pagar_texto.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/ui.h"
#include "records/cGrupoEmpresa.h"
#include "shell/kvt_auditoria.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <vector>

namespace kvt::payables {

using kvt::shell::LinhaModelo;
using kvt::shell::Moldura;
using kvt::shell::RoteiroTexto;

namespace {

QString dataListagem(const QDate& d) { return DataListagem(d); }
QString dataListagem(const kvt::db::Field& f) { return DataListagem(f.toDate()); }

// The two title lines under the company line: the report's name with the town and the emission
// date, and the period.
QString linhaCidade(const QString& titulo, const QString& emissao)
{
    // Positions count from 1. The title is cut or padded to 66 columns and the 14 characters after
    // it make 80. The town is right-aligned to end at column 66, just before the comma, and the
    // date fills the ten places from 69 to 78.
    return LinhaModelo(titulo.leftJustified(66, u' ', true) + QStringLiteral(", __/__/____ |"))
        .direita(66, gCidadeEmpresa.trimmed())
        .escreve(69, emissao, 10);
}

QString linhaPeriodo(const QString& titulo, const QString& inicio, const QString& fim)
{
    // The title must be exactly 27 characters long. One blank follows, so the first date mask
    // starts at 29, and after it and the three characters of " A " the second starts at 42. A
    // longer or shorter title would shift the masks away from the dates.
    return LinhaModelo((titulo + QStringLiteral(" __/__/____ A __/__/____")).leftJustified(79, u' ', true) + u'|')
        .escreve(29, inicio, 10)
        .escreve(42, fim, 10);
}

QString linhaFiltro(const QString& titulo, const QString& texto)
{
    // Follows the period line: a 27-character title, a blank, then the text from column 29,
    // limited to 40 characters so that it ends at 68, well before the border at 80.
    return LinhaModelo(titulo.leftJustified(79, u' ', true) + u'|').escreve(29, texto, 40);
}

// The font each row of the 137-column listings is printed in, set again before every row.
const QString kFonteLinha = QStringLiteral("@@Printer.FontName = Sans Serif 17cpi");

// Settlement listing: 137 columns, 60 lines a page.
const QString kReguaBaixa = QStringLiteral(
    "+------------------------------------------+----------+---------------+------------+------------+----------+------------------------+---+");
const QString kBannerBaixa = QStringLiteral(" Varneto Tecnologia ");

// The banner is written over the rule from column 73 instead of being inserted, so the line keeps
// its 137 columns.
QString comBannerBaixa(const QString& regua) { return LinhaModelo(regua).escreve(73, kBannerBaixa); }

// Conference: 137 columns, 64 lines a page.
const QString kReguaConferencia = QStringLiteral(
    "+--+-------------------------+----------+----------+-------------+----------+------------------------------+----------+-----------------+");

// The column heads: the rule, the two heading lines and the rule again.
void titulosColunas(RoteiroTexto& r, const QString& regua, const QString& linha1, const QString& linha2)
{
    for (const QString* l : {&regua, &linha1, &linha2, &regua}) r.cabecalho(*l);
}

}  // namespace

QList<int> EmpresasForaConferencia()
{
    // Company 5 is left out when the setting is absent. Codes may be separated by commas,
    // semicolons or blanks, and parts that are not whole numbers are dropped: "5; 7,x" gives 5 and
    // 7. A text without numbers excludes no company.
    const QString texto = kvt::profile::read(QStringLiteral("CONTAS A PAGAR"), QStringLiteral("EmpresasForaConferencia"),
                                             gArquivoIni, QStringLiteral("5"));
    QList<int> codigos;
    for (const QString& parte : texto.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int c = parte.toInt(&ok);
        if (ok) codigos << c;
    }
    return codigos;
}

// ---------------------------------------------------------------------------------------------
// Settlement listing

lst_baixa_pagar::lst_baixa_pagar(QWidget* parent)
    : TelaRelatorioPagar({.nome = "lst_baixa_pagar",
                          .titulo = "Relação da Baixa dos Vencimentos",
                          .rotuloEmissao = "Data de Emissão",
                          .rotuloInicial = "Data Inicial",
                          .rotuloFinal = "Data Final",
                          .rotuloConta = "Conta",
                          .rotuloFornecedor = "Fornecedor",
                          .todosFornecedores = true,
                          .tipoDespesa = true,
                          .rotuloMarca = "&Unifica empresas",
                          .nomeMarca = "chkUnificaEmpresa",
                          .periodo = PoliticaRelatorioPagar::Periodo::UltimosDias,
                          .hojeDoSistema = true,
                          .finalIgual = false,
                          .relatorioTexto = true},
                         parent)
{
}


// Printed at the top of each page. The lines in fixas are the same throughout the report and are
// built once by the caller; the page number is read here, so the page must already have been
// started or broken.
void lst_baixa_pagar::ImprimeCabecalho(RoteiroTexto& r, const QStringList& fixas)
{
    r.cabecalho(kvt::shell::Regua(80));
    r.negrito(true);
    // The template adds up to 80 columns: 1 + 66 + 7 + 5 + 1. The page number takes columns 76 to
    // 78 of the five blanks, with page 7 written as 007.
    r.cabecalho(LinhaModelo(u'|' + QString(66, u' ') + QStringLiteral("Página,") + QString(5, u' ') + u'|')
                    .escreve(3, gNomeEmpresa, 40)
                    .escreve(76, Format(r.pagina(), QStringLiteral("000")), 3));
    r.negrito(false);
    for (const QString& l : fixas) r.cabecalho(l);
    // The lines above are 80 columns wide. The condensed font has to be set before the column
    // heads, which are 137 wide.
    r.diretiva(kFonteLinha);
    r.negrito(false);
    titulosColunas(r, kReguaBaixa,
                   QStringLiteral("| NOME DO FORNECEDOR                       | DATA  DO |  VALOR  PAGO  | NUMERO  DO |"
                                  " LOCAL   DE | DATA  DA | COMPLEMENTO            |EMP|"),
                   QStringLiteral("|                                          | PAGAMENTO|               |  DOCUMENTO |"
                                  "  COBRANCA  |  EMISSAO |                        |   |"));
}

bool lst_baixa_pagar::GeraRelatorio(bool imprimir)
{
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório de Baixa de Vencimentos"), [&](RoteiroTexto& r) {
        QString sql = QStringLiteral(
            "SELECT t.Empresa, t.Nome_Fornecedor, t.Data_Pagamento, t.Valor_Pagamento, t.Numero_Documento,"
            " t.Data_Emissao, t.Complemento, l.Nome AS NomeLocalCobranca"
            " FROM Baixa_Pagar t LEFT JOIN Local_Cobrancas l ON l.Codigo = t.Local_Cobranca"
            " WHERE t.Data_Pagamento >= ? AND t.Data_Pagamento <= ?");
        kvt::db::Params params{inicial(), final_()};
        // Appends a condition together with its parameter, because the question marks are matched
        // by position. Zero or less adds nothing, which is how the entry for all leaves a column
        // unfiltered. Column names come from literals in this function; the values are bound.
        auto condicao = [&](const char* coluna, int valor) {
            if (valor <= 0) return;
            sql += QStringLiteral(" AND t.%1 = ?").arg(QString::fromLatin1(coluna));
            params.push_back(valor);
        };
        // Ticking the box drops the company condition, so settlements of all companies are listed
        // together and the last column tells them apart.
        if (!marca->isChecked()) condicao("Empresa", gEmpresa);
        condicao("Codigo_Conta", codigo(cbo_conta));
        condicao("Codigo_Fornecedor", codigo(cbo_fornecedor));
        condicao("[Tipo de Baixa]", codigo(cbo_tipo_despesa));
        // Within a payment date the rows go by supplier name; Registro and Empresa settle ties, so
        // a repeated run keeps the same order.
        sql += QStringLiteral(" ORDER BY t.Data_Pagamento, t.Nome_Fornecedor, t.Registro, t.Empresa");
        const auto rs = gConexao->AbreRecordset(sql, params);

        kvt::Currency total;
        const QStringList fixas{
            linhaCidade(QStringLiteral("| RELAÇÃO DAS BAIXAS DE VENCIMENTOS"), msk_data->text()),
            linhaPeriodo(QStringLiteral("| PERÍODO DE REFERÊNCIA...:"), msk_data_i->text(), msk_data_f->text()),
            linhaFiltro(QStringLiteral("| CONTA...................:"), texto(cbo_conta)),
            linhaFiltro(QStringLiteral("| FORNECEDOR..............:"), texto(cbo_fornecedor))};
        // The inner borders stand where kReguaBaixa has its plus signs. Texts begin two columns
        // after a border or right on the next one: the name starts at 3, the payment date at 45
        // right after the border at 44.
        const QString modelo = Moldura(137, {44, 55, 71, 84, 97, 108, 133});
        // Positions are looked up by name once, before the loop, so the order of the SELECT list
        // does not matter here.
        const int cNome = rs.index(QStringLiteral("Nome_Fornecedor")), cPagamento = rs.index(QStringLiteral("Data_Pagamento")),
                  cValor = rs.index(QStringLiteral("Valor_Pagamento")), cDocumento = rs.index(QStringLiteral("Numero_Documento")),
                  cLocal = rs.index(QStringLiteral("NomeLocalCobranca")), cEmissao = rs.index(QStringLiteral("Data_Emissao")),
                  cComplemento = rs.index(QStringLiteral("Complemento")), cEmpresa = rs.index(QStringLiteral("Empresa"));
        for (int i = 0; i < rs.count(); ++i) {
            const kvt::Currency valor = rs.at(i, cValor).toCurrency();
            total += valor;
            // The page is started by the first row, so a query without rows reaches the message
            // below with no heading written.
            if (r.pagina() == 0) {
                r.iniciaPagina();
                ImprimeCabecalho(r, fixas);
            }
            r.diretiva(kFonteLinha);
            // Tested before the row is written, so a full page is closed by the bannered rule and
            // the row goes to the next one. The break must come before the heading, which prints
            // the new page number.
            if (r.linhas() >= 60) {
                r.cabecalho(comBannerBaixa(kReguaBaixa));
                r.quebraPagina();
                ImprimeCabecalho(r, fixas);
            }
            r.imprime(LinhaModelo(modelo)
                          .escreve(3, rs.at(i, cNome).toString(), 40)
                          .escreve(45, dataListagem(rs.at(i, cPagamento)), 10)
                          .direita(69, Format(valor, QStringLiteral("######,##0.00")))
                          .escreve(73, rs.at(i, cDocumento).toString(), 10)
                          .escreve(86, rs.at(i, cLocal).toString(), 10)
                          .escreve(98, dataListagem(rs.at(i, cEmissao)), 10)
                          .escreve(109, rs.at(i, cComplemento).toString(), 24)
                          .escreve(135, QString::number(rs.at(i, cEmpresa).toInt()), 2));
        }
        // The test is on the sum and not on the number of rows, so settlements that cancel out to
        // zero or less also end in this message and a false result.
        if (total <= kvt::Currency()) {
            kvt::ui::MsgBox(QStringLiteral("Não existe baixa de vencimento no período informado!"), kvt::ui::vbInformation,
                            QStringLiteral("Atenção!"));
            return false;
        }
        r.cabecalho(kReguaBaixa);
        r.negrito(true);
        // The name and date cells are merged here: 1 + 39 + 15 puts the border at column 55, 15
        // blanks put the next at 71, and 65 more end the row at 137. The closing rule below has
        // its plus signs at the same columns.
        r.cabecalho(LinhaModelo(u'|' + QString(39, u' ') + QStringLiteral("***  TOTAL    |") + QString(15, u' ') + u'|' +
                                QString(65, u' ') + u'|')
                        .direita(69, Format(total, QStringLiteral("######,##0.00"))));
        r.negrito(false);
        r.cabecalho(comBannerBaixa(u'+' + QString(53, u'-') + u'+' + QString(15, u'-') + u'+' + QString(65, u'-') + u'+'));
        // The condensed font of the rows is left behind here, so the report ends in 10cpi.
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.cabecalho(QStringLiteral(" "));
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Conference

emissao_conta_pagar_conferencia::emissao_conta_pagar_conferencia(QWidget* parent)
    : TelaRelatorioPagar({.nome = "emissao_conta_pagar_conferencia",
                          .titulo = "Emissão de Contas à Pagar (Conferência)",
                          .rotuloEmissao = "Data de &emissão",
                          .rotuloInicial = "&Data inicial",
                          .rotuloFinal = "D&ata final",
                          .periodo = PoliticaRelatorioPagar::Periodo::Digitacao,
                          .hojeDoSistema = true,
                          .relatorioTexto = true},
                         parent)
{
}


// The first entry of fixas is the group's name and goes into the bold line with the page number;
// the rest are printed as complete lines. The list must therefore have at least one entry.
void emissao_conta_pagar_conferencia::ImprimeCabecalho(RoteiroTexto& r, const QStringList& fixas)
{
    r.cabecalho(kvt::shell::Regua(80));
    r.negrito(true);
    r.cabecalho(LinhaModelo(QStringLiteral("| GRUPO X") + QString(58, u' ') + QStringLiteral("Página, ") +
                            Format(r.pagina(), QStringLiteral("000")) + QStringLiteral(" |"))
                    .escreve(3, fixas.at(0), 40));
    r.negrito(false);
    for (qsizetype i = 1; i < fixas.size(); ++i) r.cabecalho(fixas.at(i));
    r.diretiva(kFonteLinha);
    r.negrito(false);
    titulosColunas(r, kReguaConferencia,
                   QStringLiteral("|EM|FORNECEDOR               | DATA  DA | DATA  DO |  VALOR  DO  | NÚMERO DO|"
                                  " HISTÓRICO                    | DATA  DA | TIPO DA CONTA   |"),
                   QStringLiteral("|PR|                         |  EMISSÃO |VENCIMENTO|  VENCIMENTO | DOCUMENTO|"
                                  "                              | DIGITAÇÃO|                 |"));
}

// One query of every company's rows in the order of the entry-date index; the account's name
// comes with each row.
bool emissao_conta_pagar_conferencia::GeraRelatorio(bool imprimir)
{
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório do Contas à Pagar (Conferência)"), [&](RoteiroTexto& r) {
        // The selection is by entry date, not due date, and does not depend on the current
        // company. The inner join drops rows whose company is not registered, while the left join
        // keeps rows whose account is not found and returns the account columns as null.
        QString sql = QStringLiteral(
            "SELECT t.Empresa, t.Nome_Fornecedor, t.Data_Emissao, t.Data_Vencimento, t.Valor, t.Numero_Documento,"
            " t.Complemento, t.[Data da Digitacao] AS DataDigitacao, c.Codigo AS CodigoConta, c.Nome AS NomeConta"
            " FROM Contas_Pagar t JOIN Empresas e ON e.Codigo = t.Empresa"
            " LEFT JOIN Contas c ON c.Codigo = t.Codigo_Conta"
            " WHERE t.Empresa <= 12 AND t.[Data da Digitacao] >= ? AND t.[Data da Digitacao] <= ?");
        kvt::db::Params params{inicial(), final_()};
        // Adds one condition and one parameter per excluded company, after the two dates, so the
        // parameters keep the order of the question marks.
        for (int fora : EmpresasForaConferencia()) {
            sql += QStringLiteral(" AND t.Empresa <> ?");
            params.push_back(fora);
        }
        // Empresa must stay the first sort key: the company totals are printed when the code
        // changes, and scattered rows would print the same company's total more than once.
        sql += QStringLiteral(" ORDER BY t.Empresa, t.[Data da Digitacao], t.Registro");
        const auto rs = gConexao->AbreRecordset(sql, params);

        kvt::Currency totalGeral;
        std::map<int, kvt::Currency> totais;
        // The group's name (read from the settings file once), then the lines under it.
        const QStringList fixas{
            NomeGrupoEmpresas(), linhaCidade(QStringLiteral("| CONTAS À PAGAR (CONFERÊNCIA)"), msk_data->text()),
            linhaPeriodo(QStringLiteral("| PERÍODO DA DIGITAÇÃO....:"), msk_data_i->text(), msk_data_f->text())};
        // The inner borders match the plus signs of kReguaConferencia. The value cell lies between
        // 52 and 66, so values and totals are right-aligned to 65.
        const QString modelo = Moldura(137, {4, 30, 41, 52, 66, 77, 108, 119});
        const int cEmpresa = rs.index(QStringLiteral("Empresa")), cNome = rs.index(QStringLiteral("Nome_Fornecedor")),
                  cEmissao = rs.index(QStringLiteral("Data_Emissao")), cVencimento = rs.index(QStringLiteral("Data_Vencimento")),
                  cValor = rs.index(QStringLiteral("Valor")), cDocumento = rs.index(QStringLiteral("Numero_Documento")),
                  cComplemento = rs.index(QStringLiteral("Complemento")), cDigitacao = rs.index(QStringLiteral("DataDigitacao")),
                  cCodigoConta = rs.index(QStringLiteral("CodigoConta")), cConta = rs.index(QStringLiteral("NomeConta"));
        // Prints a company's total and the rule under it. When the sum is zero or negative both
        // lines are left out, and the next company follows directly.
        auto totalEmpresa = [&](int empresa) {
            if (totais[empresa] <= kvt::Currency()) return;
            r.negrito(true);
            r.cabecalho(LinhaModelo(modelo)
                            .direita(3, Format(empresa, QStringLiteral("#0")))
                            .escreve(5, QStringLiteral("** Total da Empresa"))
                            .direita(65, Format(totais[empresa], QStringLiteral("##,###,##0.00"))));
            r.negrito(false);
            r.cabecalho(kReguaConferencia);
        };
        int anterior = 0;
        for (int i = 0; i < rs.count(); ++i) {
            const int empresa = rs.at(i, cEmpresa).toInt();
            // The change is noticed on the first row of the next company, so the total belongs to
            // the previous one and must be printed before that row. With companies 1, 1, 3 the
            // third row prints the total of 1, and the call after the loop prints that of 3.
            if (i > 0 && anterior != empresa) totalEmpresa(anterior);
            anterior = empresa;
            const kvt::Currency valor = rs.at(i, cValor).toCurrency();
            totais[empresa] += valor;
            totalGeral += valor;
            if (r.pagina() == 0) {
                r.iniciaPagina();
                ImprimeCabecalho(r, fixas);
            }
            r.diretiva(kFonteLinha);
            // Same sequence as in the settlement listing, with a limit of 64 lines: closing rule,
            // break, then the heading with the new page number.
            if (r.linhas() >= 64) {
                r.cabecalho(kvt::shell::ComBanner(kReguaConferencia, 5));
                r.quebraPagina();
                ImprimeCabecalho(r, fixas);
            }
            // The code is taken from the joined account table, so null means that the account was
            // not found. An account that exists with an empty name prints blank instead. The
            // replacement text has 17 characters and fills the cell exactly.
            const QString conta = rs.at(i, cCodigoConta).isNull() ? QStringLiteral("** Inexistente **")
                                                                   : rs.at(i, cConta).toString();
            r.imprime(LinhaModelo(modelo)
                          .direita(3, QString::number(empresa))
                          .escreve(5, rs.at(i, cNome).toString(), 25)
                          .escreve(31, dataListagem(rs.at(i, cEmissao)), 10)
                          .escreve(42, dataListagem(rs.at(i, cVencimento)), 10)
                          .direita(65, Format(valor, QStringLiteral("##,###,##0.00")))
                          .escreve(67, rs.at(i, cDocumento).toString(), 10)
                          .escreve(78, rs.at(i, cComplemento).toString(), 30)
                          .escreve(109, dataListagem(rs.at(i, cDigitacao)), 10)
                          .escreve(120, conta, 17));
            r.negrito(false);
        }
        // No later row announces the end of the last company, so its total is printed here.
        // Without rows there is no company to total.
        if (rs.count() > 0) totalEmpresa(anterior);
        // Judged by the sum, as in the settlement listing: rows adding up to zero or less give the
        // message and false.
        if (totalGeral <= kvt::Currency()) {
            kvt::ui::MsgBox(QStringLiteral("Não existe movimento no período informado!"), kvt::ui::vbInformation,
                            QStringLiteral("Mensagem do Sistema"));
            return false;
        }
        r.negrito(true);
        // Keeps the borders at 4, 52, 66 and 137 and merges the cells between them, so the grand
        // total ends at column 65 under the company totals.
        r.cabecalho(LinhaModelo(QStringLiteral("|  |") + QString(47, u' ') + u'|' + QString(13, u' ') + u'|' +
                                QString(70, u' ') + u'|')
                        .escreve(5, QStringLiteral("*** Total Geral"))
                        .direita(65, Format(totalGeral, QStringLiteral("##,###,##0.00"))));
        r.negrito(false);
        r.cabecalho(kvt::shell::ComBanner(QStringLiteral("+--+") + QString(47, u'-') + u'+' + QString(13, u'-') + u'+' +
                                              QString(70, u'-') + u'+',
                                          8));
        r.fonte(QStringLiteral("Draft 10cpi"));
        r.cabecalho(QStringLiteral(" "));
        return true;
    });
}

}  // namespace kvt::payables

// ---------------------------------------------------------------------------------------------
// Special listing for dot-matrix printers

namespace kvt::payables {

namespace {

const QString kBordaEspecial = QStringLiteral(
    "+------------+------------+----------+----------+---------------+------------------------------------------+-------------------------+--+");
// Closes the grand total row, whose inner borders are at columns 49 and 65, when no summary is
// joined directly below it.
const QString kFechoEspecial = QStringLiteral(
    "+-----------------------------------------------+---------------+-----------------------------------------------------------------------+");
// The summary grid has ten cells: nine of 12 characters, with borders every 13 columns up to 118,
// and a last one of 18 for the total.
const QString kBordaResumo = QStringLiteral(
    "+------------+------------+------------+------------+------------+------------+------------+------------+------------+------------------+");
// Joins the grand total row to the summary grid on the same page, so it carries the borders of
// both: 49 and 65 from the row above, 53, 66 and the others from the grid below.
const QString kJuncaoResumo = QStringLiteral(
    "+------------+------------+------------+--------+---+-----------++------------+------------+------------+------------+------------------+");
// The summary prints the companies on two lines of eight cells. Raising this number alone would
// write past the grid.
constexpr int kColunasEspecial = 16;
constexpr int kDiasResumo = 10;

void titulosEspecial(RoteiroTexto& r)
{
    titulosColunas(r, kBordaEspecial,
                   QStringLiteral("| NUMERO  DO | LOCAL   DE | DATA  DA | DATA  DO |   VALOR   DO  | NOME DO FORNECEDOR      "
                                  "                 | COMPLEMENTO DO          |EM|"),
                   QStringLiteral("|  DOCUMENTO |  COBRANCA  |  EMISSAO |VENCIMENTO|   VENCIMENTO  |                         "
                                  "                 | HISTORICO               |  |"));
}

QString valorEspecial(kvt::Currency v) { return Format(v, QStringLiteral("######,##0.00")); }

// The short name centred in its 12-character cell, an odd spare blank on the left.
void nomeNaCelula(LinhaModelo& l, int celula, const QString& nome)
{
    const QString t = nome.trimmed().left(12);
    // Cell 0 holds the date, so company cells start at 13 * celula + 2. A three-letter name in
    // cell 1 starts at 15 + (12 - 3 + 1) / 2 = 20, with five blanks before it and four after.
    l.escreve(13 * celula + 2 + (12 - int(t.size()) + 1) / 2, t, 12);
}

}  // namespace

lst_contas_pagar_especial::lst_contas_pagar_especial(QWidget* parent)
    : TelaRelatorioPagar({.nome = "lst_contas_pagar_especial",
                          .titulo = "Relação de Contas à Pagar Especial (Epson)",
                          .rotuloEmissao = "Data de &Emissão",
                          .rotuloInicial = "&Data Inicial",
                          .rotuloFinal = "D&ata Final",
                          .rotuloConta = "&Conta",
                          .rotuloFornecedor = "&Fornecedor",
                          .rotuloMarca = "&Unifica empresas",
                          .nomeMarca = "chkUnificaEmpresa",
                          .dias = 90,
                          .finalIgual = false,
                          .focoImprimir = true,
                          .relatorioTexto = true},
                         parent)
{
    cmd_visualizar->setToolTip(QStringLiteral("Visualiza contas à pagar especial (Epson)."));
    cmd_imprimir->setToolTip(QStringLiteral("Imprime contas à pagar especial (Epson)."));
    cmd_sair->setToolTip(QStringLiteral("Sai e fecha esta janela."));
}


// Leaves out the column heads, because both listing pages and the summary page start with it. The
// caller adds titulosEspecial or the summary's rule afterwards.
void lst_contas_pagar_especial::ImprimeCabecalho(RoteiroTexto& r)
{
    r.cabecalho(kvt::shell::Regua(80));
    r.negrito(true);
    r.cabecalho(LinhaModelo(u'|' + QString(66, u' ') + QStringLiteral("Página,     |"))
                    .escreve(3, gNomeEmpresa, 40)
                    .escreve(76, Format(r.pagina(), QStringLiteral("000")), 3));
    r.negrito(false);
    r.cabecalho(linhaCidade(QStringLiteral("| CONTAS À PAGAR (ESPECIAL)"), msk_data->text()));
    r.cabecalho(linhaPeriodo(QStringLiteral("| PERÍODO DE VENCIMENTO...:"), msk_data_i->text(), msk_data_f->text()));
    r.cabecalho(linhaFiltro(QStringLiteral("| CONTA...................:"), texto(cbo_conta)));
    r.cabecalho(linhaFiltro(QStringLiteral("| FORNECEDOR..............:"), texto(cbo_fornecedor)));
    r.fonte(QStringLiteral("Sans Serif 17cpi"));
    r.negrito(false);
}

// The places of payment are read once; the summary is one grouped query of the ten days.
bool lst_contas_pagar_especial::GeraRelatorio(bool imprimir)
{
    return EmiteRoteiro(imprimir, QStringLiteral("Relatório de Contas à Pagar Especial"), [&](RoteiroTexto& r) {
        // The summary's columns: the first 16 active companies, named by the setting or by group 1.
        std::vector<std::pair<int, QString>> colunas;
        {
            // The names are matched by position among the active companies, not by code. If
            // companies 1, 2 and 4 are active, company 4 takes the third name of the setting. A
            // short list leaves the remaining names empty.
            const QStringList nomes =
                LeIni(QStringLiteral("GRUPO DE EMPRESAS"), QStringLiteral("Nome Abreviado das Empresas"), gArquivoIni)
                    .split(QStringLiteral("|@|"));
            const auto empresas = gConexao->AbreRecordset(
                QStringLiteral("SELECT Codigo FROM Empresas WHERE Inativo = ? OR Inativo IS NULL ORDER BY Codigo"), {0});
            for (int i = 0; i < empresas.count() && int(colunas.size()) < kColunasEspecial; ++i) {
                const int codigo = empresas.at(i, 0).toInt();
                QString nome = colunas.size() < size_t(nomes.size()) ? nomes.at(qsizetype(colunas.size())) : QString();
                cGrupoEmpresa grupo;
                // The short name registered in group 1 takes precedence over the one in the
                // setting.
                if (grupo.LocalizarCodigo(1, codigo)) nome = grupo.NomeAbreviado;
                colunas.emplace_back(codigo, nome);
            }
        }
        // Loaded once so that the rows need no query of their own. A code missing from the map is
        // printed as three asterisks.
        std::map<int, QString> locais;
        {
            const auto rs = gConexao->AbreRecordset(QStringLiteral("SELECT Codigo, Nome FROM Local_Cobrancas"));
            for (int i = 0; i < rs.count(); ++i) locais[rs.at(i, 0).toInt()] = rs.at(i, 1).toString();
        }
        // The account and supplier conditions are kept apart from the dates and the company,
        // because the summary query reuses them for all companies and with another period.
        QString condicoes;
        kvt::db::Params filtros;
        if (codigo(cbo_conta) > 0) {
            condicoes += QStringLiteral(" AND Codigo_Conta = ?");
            filtros.push_back(codigo(cbo_conta));
        }
        if (codigo(cbo_fornecedor) > 0) {
            condicoes += QStringLiteral(" AND Codigo_Fornecedor = ?");
            filtros.push_back(codigo(cbo_fornecedor));
        }
        // The rows are read by column number below, so the order of this SELECT list is part of
        // the code: 1 is the due date, 5 the value.
        QString sql = QStringLiteral(
            "SELECT Empresa, Data_Vencimento, Numero_Documento, Local_Cobranca, Data_Emissao, Valor, Nome_Fornecedor,"
            " Complemento FROM Contas_Pagar WHERE Data_Vencimento >= ? AND Data_Vencimento <= ?");
        kvt::db::Params params{inicial(), final_()};
        if (!marca->isChecked()) {
            sql += QStringLiteral(" AND Empresa = ?");
            params.push_back(gEmpresa);
        }
        sql += condicoes + QStringLiteral(" ORDER BY Data_Vencimento, Data_Emissao, Empresa, Registro");
        // The shared parameters go in after the dates and the optional company, in the order their
        // conditions have in the text. Adding them earlier would bind them to the wrong columns.
        params.insert(params.end(), filtros.begin(), filtros.end());
        const auto rs = gConexao->AbreRecordset(sql, params);

        kvt::Currency subtotal, total;
        QDate vencimento;
        const QString modelo = Moldura(137, {14, 27, 38, 49, 65, 108, 134});
        // Closes the page and opens the next with heading and column heads. It is shared by the
        // rows and the date subtotals, both of which can be the line that no longer fits.
        auto quebra = [&] {
            r.cabecalho(LinhaModelo(kBordaEspecial).escreve(73, kvt::shell::BannerRelatorio()));
            r.quebraPagina();
            ImprimeCabecalho(r);
            titulosEspecial(r);
        };
        auto totalData = [&] {
            // Before the first row the subtotal is zero, so nothing is printed for the initial
            // empty date. Dates whose values add up to zero or less get no subtotal either.
            if (subtotal <= kvt::Currency()) return;
            if (r.linhas() >= 60) quebra();
            r.negrito(true);
            // Keeps the borders at 38, 49, 65, 134 and 137 of the row frame and merges the rest.
            // The date fills columns 39 to 48 and the subtotal ends at 63, like the values above
            // it.
            r.imprime(LinhaModelo(u'|' + QString(18, u' ') + QStringLiteral("*** TOTAL DA DATA |--/--/----|") +
                                  QString(15, u' ') + u'|' + QString(68, u' ') + QStringLiteral("|  |"))
                          .escreve(39, dataListagem(vencimento), 10)
                          .direita(63, valorEspecial(subtotal)));
            r.negrito(false);
            r.imprime(kBordaEspecial);   // a subtotal counts two lines
        };
        for (int i = 0; i < rs.count(); ++i) {
            const QDate dia = rs.at(i, 1).toDate();
            // The old date's subtotal must be printed before vencimento and subtotal are replaced,
            // or it would show the new date. The first row differs from the initial invalid date
            // and passes through here too.
            if (dia != vencimento) {
                totalData();
                vencimento = dia;
                subtotal = kvt::Currency();
            }
            const kvt::Currency valor = rs.at(i, 5).toCurrency();
            subtotal += valor;
            total += valor;
            if (r.pagina() == 0) {
                r.iniciaPagina();
                ImprimeCabecalho(r);
                titulosEspecial(r);
            }
            r.diretiva(kFonteLinha);
            if (r.linhas() >= 60) quebra();
            // Uses find because indexing the map would add an empty entry for an unknown code
            // instead of showing that it is unknown.
            const auto local = locais.find(rs.at(i, 3).toInt());
            r.imprime(LinhaModelo(modelo)
                          .escreve(3, rs.at(i, 2).toString(), 10)
                          .escreve(16, local == locais.end() ? QStringLiteral("***") : local->second, 10)
                          .escreve(28, dataListagem(rs.at(i, 4)), 10)
                          .escreve(39, dataListagem(dia), 10)
                          .direita(63, valorEspecial(valor))
                          .escreve(67, rs.at(i, 6).toString(), 40)
                          .escreve(110, rs.at(i, 7).toString(), 23)
                          .direita(136, Format(rs.at(i, 0).toInt(), QStringLiteral("#0"))));
            r.negrito(false);
        }
        // Returns before the summary query runs, so a listing whose sum is not positive has no
        // summary either, even if the ten days have payables.
        if (total <= kvt::Currency()) {
            kvt::ui::MsgBox(QStringLiteral("Não existe movimento no período informado!"), kvt::ui::vbInformation,
                            QStringLiteral("Mensagem do Sistema"));
            return false;
        }

        // The ten days from the emission date, of every company, whatever the listing's range.
        std::vector<kvt::Currency> S(size_t(kColunasEspecial + 1) * (kDiasResumo + 1));
        // Companies and days are counted from 1. Row 17 sums the companies and column 11 sums the
        // days, which makes 17 * 11 = 187 places: s(2, 3) is place 13 and s(17, 11) is the last,
        // 186. There is no range check, so callers must keep to these limits.
        auto s = [&](int c, int d) -> kvt::Currency& { return S[size_t(c - 1) * (kDiasResumo + 1) + size_t(d - 1)]; };
        const QDate primeiro = emissao();
        {
            // Both dates are included, so adding 9 gives ten days. This bound also keeps d between
            // 1 and 10 below, and with it the index inside the table.
            kvt::db::Params p{primeiro, primeiro.addDays(kDiasResumo - 1)};
            p.insert(p.end(), filtros.begin(), filtros.end());
            const auto soma = gConexao->AbreRecordset(
                QStringLiteral("SELECT Empresa, Data_Vencimento, SUM(Valor) AS Total FROM Contas_Pagar"
                               " WHERE Data_Vencimento >= ? AND Data_Vencimento <= ?") +
                    condicoes + QStringLiteral(" GROUP BY Empresa, Data_Vencimento ORDER BY Empresa, Data_Vencimento"),
                p);
            for (int i = 0; i < soma.count(); ++i) {
                int c = 0;
                for (size_t k = 0; k < colunas.size(); ++k)
                    if (colunas[k].first == soma.at(i, 0).toInt()) c = int(k) + 1;
                // A company outside the 16 columns is skipped before the sums, so the totals of
                // the summary always equal the columns printed.
                if (c == 0) continue;
                const int d = int(primeiro.daysTo(soma.at(i, 1).toDate())) + 1;
                const kvt::Currency v = soma.at(i, 2).toCurrency();
                // One amount goes into four places: its own cell, the day's total, the company's
                // total and the grand total. The printing code then reads sums and has nothing
                // left to add.
                s(c, d) += v;
                s(kColunasEspecial + 1, d) += v;
                s(c, kDiasResumo + 1) += v;
                s(kColunasEspecial + 1, kDiasResumo + 1) += v;
            }
        }
        const bool resumo = s(kColunasEspecial + 1, kDiasResumo + 1) > kvt::Currency();
        // The loop prints a subtotal when the date changes, so the last date is still open here
        // and must come before the grand total.
        totalData();
        r.negrito(true);
        r.cabecalho(LinhaModelo(u'|' + QString(16, u' ') + QStringLiteral("*** TOTAL GERAL DO RELATORIO   |") + QString(15, u' ') +
                                u'|' + QString(71, u' ') + u'|')
                        .direita(63, valorEspecial(total)));
        r.negrito(false);
        // With a summary, the closing line is chosen below instead, according to whether the grid
        // stays on this page.
        if (!resumo) r.cabecalho(kFechoEspecial);
        if (resumo) {
            const QString celulas = Moldura(137, {14, 27, 40, 53, 66, 79, 92, 105, 118});
            if (r.linhas() >= 26) {
                r.cabecalho(LinhaModelo(kFechoEspecial).escreve(73, kvt::shell::BannerRelatorio()));
                r.quebraPagina();
                ImprimeCabecalho(r);
                r.cabecalho(kBordaResumo);
            } else {
                r.cabecalho(kJuncaoResumo);
            }
            LinhaModelo titulo1(LinhaModelo(celulas).escreve(3, QStringLiteral("VENCIMENTO")));
            LinhaModelo titulo2(LinhaModelo(celulas).escreve(119, QStringLiteral("     T O T A L    ")));
            for (int c = 1; c <= kColunasEspecial; ++c) {
                // With fewer than 16 active companies the remaining cells get an empty name; their
                // amounts are still printed from the zeros in the table.
                const QString nome = size_t(c) <= colunas.size() ? colunas[size_t(c - 1)].second : QString();
                // Companies 1 to 8 go on the first line and 9 to 16 on the second, in the same
                // cells: company 9 stands under company 1.
                nomeNaCelula(c <= 8 ? titulo1 : titulo2, c <= 8 ? c : c - 8, nome);
            }
            r.cabecalho(titulo1);
            r.cabecalho(titulo2);
            r.cabecalho(kBordaResumo);
            r.negrito(true);
            // Prints the two lines of one day, or of the totals when d is 11. In the total row the
            // second line's first cell stays blank, since no date belongs to it.
            auto linhas = [&](const QString& inicio, int d) {
                LinhaModelo a(LinhaModelo(celulas).escreve(1, inicio));
                LinhaModelo b(celulas);
                if (d <= kDiasResumo) b.escreve(3, dataListagem(primeiro.addDays(d - 1)), 10);
                // Amounts end on the last column of their cell: company 1 at 26, just before the
                // border at 27, and company 8 at 117 before the one at 118.
                for (int c = 1; c <= 8; ++c) a.direita(13 * c + 13, Format(s(c, d), QStringLiteral("#####,##0.00")));
                for (int c = 9; c <= kColunasEspecial; ++c)
                    b.direita(13 * (c - 8) + 13, Format(s(c, d), QStringLiteral("#####,##0.00")));
                // The sum of all the columns goes into the wide last cell of the second line,
                // under the total heading.
                b.direita(133, Format(s(kColunasEspecial + 1, d), QStringLiteral("#####,##0.00")));
                r.cabecalho(a);
                r.cabecalho(b);
            };
            for (int d = 1; d <= kDiasResumo; ++d) {
                linhas(QStringLiteral("| ") + dataListagem(primeiro.addDays(d - 1)), d);
                r.cabecalho(kBordaResumo);
            }
            r.negrito(false);
            r.negrito(true);
            // Day 11 is the place where the sums over the ten days were gathered, so the same
            // function prints the total row.
            linhas(QStringLiteral("|  *** TOTAL"), kDiasResumo + 1);
            r.negrito(false);
            r.cabecalho(kBordaResumo);
            r.cabecalho(kvt::shell::BannerRelatorio());
            r.fonte(QStringLiteral("Draft 10cpi"));
            r.cabecalho(QStringLiteral(" "));
        }
        return true;
    });
}

}  // namespace kvt::payables
