/*
 * Reconciles the fuel stock of the tanks between two dates, company by company and fuel by fuel.
 * One query finds the pairs measured on the final date; for each, GeraRelatorio fetches the
 * opening measurement, the entries and the sales, works out the loss or surplus and adds the row
 * to its company's total. Both versions are written line by line to one script: the text version
 * is then shown or printed, while AbrePaginaEmail turns the e-mail version into a page. The table
 * names are fixed by the constructor, and chkVersaoEmail steers the printer choice, the focus and
 * the layout.
 */
#include "pumps/relatorio_medida_tanque.h"

#include "platform/codec.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "shell/kvt_auditoria.h"
#include "records/cEntradaCombustivel.h"
#include "records/cMedicaoCombustivel.h"
#include "records/cMovimentoBomba.h"
#include "shell/event_wiring.h"
#include "shell/kvt_impressao.h"
#include "shell/kvt_relatorio_texto.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace kvt::pumps {

using kvt::Currency;
using kvt::shell::LinhaModelo;

namespace {

// Its borders stand at columns 1, 44, 67, 80, 93, 106, 119, 132 and 137. The column numbers used
// with LinhaModelo start at 1 and depend on these positions, so a change of width here has to be
// carried into kLinhaVazia, the headings and escreveSaldos.
const QString kReguaColunas = QStringLiteral(
    "+------------------------------------------+----------------------+------------+------------+------------+"
    "------------+------------+----+");
// The empty row with the borders of kReguaColunas; names and figures are written over its blanks,
// so its length must stay the same as the rule's.
const QString kLinhaVazia = QStringLiteral(
    "|                                          |                      |            |            |            |"
    "            |            |    |");
const QString kQuantidade = QStringLiteral("######,##0");
// The negative section has one digit place less, which leaves room for the sign within the same
// ten characters.
const QString kPerdaSobra = QStringLiteral("######,##0;-#####,##0");

// The figures of one fuel row, or their running sum for a company. The difference is stored with
// its sign: below zero is a loss, above zero a surplus.
struct Saldos {
    Currency inicial, entradas, vendas, final_, perdaSobra;
    // The difference is summed like the other figures instead of being worked out again; as it is
    // linear in them, the total row still balances.
    void soma(const Saldos& s)
    {
        inicial += s.inicial;
        entradas += s.entradas;
        vendas += s.vendas;
        final_ += s.final_;
        perdaSobra += s.perdaSobra;
    }
};

// Each figure ends two columns before its right border: 78 for the border at 80, 91 for the one at
// 93, and so on up to 130. The line passed in is changed and returned, so the caller can go
// straight on to texto().
LinhaModelo& escreveSaldos(LinhaModelo& l, const Saldos& s)
{
    return l.direita(78, Format(s.inicial, kQuantidade))
        .direita(91, Format(s.entradas, kQuantidade))
        .direita(104, Format(s.vendas, kQuantidade))
        .direita(117, Format(s.final_, kQuantidade))
        .direita(130, Format(s.perdaSobra, kPerdaSobra));
}

// HTML joins ordinary blanks into one, so the columns are held apart by non-breaking ones. A count
// of zero or less gives no blanks, which is what a name too long for its column ends up with.
QString espacos(int n) { return n < 1 ? QString() : QStringLiteral("&nbsp;").repeated(n); }

// A number of the e-mail page followed by blanks up to ten characters.
QString celulaEmail(Currency v)
{
    // A six-character number gets four blanks; one of ten characters or more gets none.
    const QString t = Format(v, QStringLiteral("#####,##0"));
    return t + espacos(10 - int(t.size()));
}


}  // namespace

// The page files are named by their Windows paths, which the messages show as they are;
// kvt::paths::toLocal turns them into the path that is really opened.
QString emissao_medida_tanque::ModeloCabecalho()
{
    return QStringLiteral("C:\\VB5\\KVT\\Data\\medicao combustivel cabecalho.htm");
}
QString emissao_medida_tanque::ModeloRodape() { return QStringLiteral("C:\\VB5\\KVT\\Data\\medicao combustivel rodape.htm"); }
QString emissao_medida_tanque::PaginaEmail() { return QStringLiteral("C:\\EmailTemporario.html"); }
QString emissao_medida_tanque::Navegador()
{
    return QStringLiteral("C:\\Arquivos de programas\\Internet Explorer\\IEXPLORE.EXE");
}

emissao_medida_tanque::emissao_medida_tanque(QWidget* parent)
    : RelatorioBombas(QStringLiteral("emissao_medida_tanque"), QStringLiteral("Emissão de Medida de Tanques"), true,
                      parent)
{
    const bool lmc = UsuarioLmc();
    if (lmc) setWindowTitle(windowTitle() + QStringLiteral(" - LMC"));
    // All three tables are picked by the same test, so the measurements, entries and sales being
    // compared come from one set. Mixing the sets would produce losses that exist in neither.
    tabelaMedicao_ = lmc ? QStringLiteral("MedicaoCombustivelLMC") : QStringLiteral("MedicaoCombustivel");
    tabelaEntrada_ = lmc ? QStringLiteral("Entrada_Combustivel_LMC") : QStringLiteral("Entrada_Combustivel");
    tabelaBomba_ = lmc ? QStringLiteral("Movimento_Bomba_LMC") : QStringLiteral("Movimento_Bomba");
    chkVersaoEmail = new QCheckBox(QStringLiteral("Versão para Email"), frm_dados);
    chkVersaoEmail->setObjectName(QStringLiteral("chkVersaoEmail"));
    grade()->addWidget(chkVersaoEmail, proximaLinha(), 1, 1, 2);

    eventos()
        .activate([this] { Form_Activate(); })
        .keyPress(msk_data, [this](int& k) { msk_data_KeyPress(k); })
        .keyPress(msk_data_i, [this](int& k) { msk_data_i_KeyPress(k); })
        .keyPress(msk_data_f, [this](int& k) { msk_data_f_KeyPress(k); })
        .click(cmd_data, [this] { cmd_data_Click(); })
        .click(cmd_data_i, [this] { cmd_data_i_Click(); })
        .click(cmd_data_f, [this] { cmd_data_f_Click(); });
    DiaSelecionadoAoEntrar();
    CentralizaForm(this);
}

// The first activation reconciles the last day: from the day before the default date to it.
void emissao_medida_tanque::Form_Activate()
{
    // The opening is logged before the early return, so coming back to an already filled form is
    // logged as well.
    GravaAuditoria(1, nomeTela(), kvt::shell::AuditoriaAbertura);
    // A valid issue date means the form has been filled before; leaving here keeps the dates the
    // user typed when the window is activated again.
    if (dataEmissao().isValid()) return;
    msk_data->setText(DataTexto(gDataDef));
    msk_data_f->setText(DataTexto(gDataDef));
    msk_data_i->setText(DataTexto(gDataDef.addDays(-1)));
    msk_data_i->setFocus();
}

void emissao_medida_tanque::msk_data_KeyPress(int& keyAscii)
{
    if (TeclaEnter(keyAscii)) cmd_visualizar->setFocus();
}

void emissao_medida_tanque::msk_data_i_KeyPress(int& keyAscii)
{
    if (TeclaEnter(keyAscii)) msk_data_f->setFocus();
}

void emissao_medida_tanque::msk_data_f_KeyPress(int& keyAscii)
{
    if (TeclaEnter(keyAscii)) cmd_visualizar->setFocus();
}

void emissao_medida_tanque::cmd_data_Click() { Calendario(msk_data, msk_data_i, cmd_visualizar, QString()); }
void emissao_medida_tanque::cmd_data_i_Click() { Calendario(msk_data_i, msk_data_f, cmd_visualizar, QString()); }
void emissao_medida_tanque::cmd_data_f_Click() { Calendario(msk_data_f, cmd_visualizar, cmd_visualizar, QString()); }

bool emissao_medida_tanque::ValidaCampos()
{
    return ValidaDatas(QStringLiteral("Data final deve ser maior ou igual a "));
}

// Only viewing the e-mail version goes without a printer. A print request is left to the base
// class even when the box is ticked.
kvt::shell::ImpressoraRelatorio emissao_medida_tanque::Impressora(bool imprimir)
{
    if (chkVersaoEmail->isChecked() && !imprimir) return kvt::shell::ImpressoraRelatorio::Nenhuma;
    return RelatorioBombas::Impressora(imprimir);
}

// After the e-mail version the focus goes to the exit button whatever the outcome; the text
// version keeps the base class's choice.
QWidget* emissao_medida_tanque::FocoDepois(bool imprimir, bool emitido)
{
    if (chkVersaoEmail->isChecked()) return cmd_sair;
    return RelatorioBombas::FocoDepois(imprimir, emitido);
}

// Builds the whole script in one pass over the query's rows, which come sorted by company, and
// closes a company's total when the name changes. Returns false when a template is missing, when
// nothing was measured on the final date or when the e-mail page could not be written or opened.
bool emissao_medida_tanque::GeraRelatorio(bool imprimir)
{
    const bool email = chkVersaoEmail->isChecked();
    QStringList cabecalhoHtml, rodapeHtml;
    if (email) {
        // Both templates are read before anything is written, so a missing one stops the run whole.
        for (const auto& [modelo, linhas] : {std::pair{ModeloCabecalho(), &cabecalhoHtml}, std::pair{ModeloRodape(), &rodapeHtml}}) {
            QFile f(kvt::paths::toLocal(modelo));
            if (!f.open(QIODevice::ReadOnly)) {
                kvt::ui::MsgBox(QStringLiteral("Modelo da página de e-mail não encontrado:\n") + modelo,
                                kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
                return false;
            }
            // The templates are stored in Windows-1252; reading them as UTF-8 would spoil the
            // accented letters.
            QString texto = kvt::codec::fromWindows1252(f.readAll());
            texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            // Without this cut a file ending in a line break would gain an empty last line:
            // "a\r\nb\r\n" becomes "a\nb" and splits into two lines, not three.
            if (texto.endsWith(u'\n')) texto.chop(1);
            *linhas = texto.split(u'\n');
        }
    }
    const QDate inicio = dataInicial();
    const QDate fim = dataFinal();
    // The final measurement decides which rows exist: a fuel measured only on the start date does
    // not appear. SUM joins the measurements of a company's fuel into one row. The table name
    // cannot be a bound parameter, so it is joined into the text from the constructor's fixed
    // names, while the date is bound. The order by company name is what lets the loop below detect
    // a change of company.
    const auto rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Empresas.Nome AS NomeEmpresa, Empresas.Codigo AS CodigoEmpresa, Combustivel.Nome,"
                       " Combustivel.Codigo AS CodigoCombustivel, SUM(M.Quantidade) AS Quantidade"
                       " FROM [") + tabelaMedicao_ +
            QStringLiteral("] M, Empresas, Combustivel"
                           " WHERE M.Data = ? AND Empresas.Codigo = M.Empresa AND Combustivel.Empresa = M.Empresa"
                           " AND Combustivel.Codigo = M.[Tipo de Combustivel]"
                           " GROUP BY Empresas.Nome, Empresas.Codigo, Combustivel.Nome, Combustivel.Codigo"
                           " ORDER BY Empresas.Nome, Combustivel.Nome"),
        {fim});
    // Leaving before the script is started means that no empty report or page is produced.
    if (rs.count() == 0) {
        if (!email) FocoAoFim(cmd_sair);
        return false;
    }

    // Each record class has to be given its table before it totals anything, or its sums would not
    // be tied to the set chosen by the constructor.
    cMedicaoCombustivel medicao;
    medicao.setTabela(tabelaMedicao_);
    cEntradaCombustivel entrada;
    entrada.setTabela(tabelaEntrada_);
    cMovimentoBomba bomba;
    bomba.setTabela(tabelaBomba_);

    kvt::shell::RoteiroTexto r;
    // How many company totals were written; the number is printed in the closing rule of the text
    // version.
    int totais = 0;
    QString empresa;
    bool nomeImpresso = false;
    Saldos soma;
    // Starts a page with all its headings, for the first row and again after each page break. The
    // start date is written under the opening quantity, since that column is the measurement of
    // that day.
    auto abrePagina = [&] {
        r.iniciaPagina();
        r.cabecalho(QStringLiteral("+------------------------------------------------------------------------------+"));
        r.cabecalho(LinhaModelo(QStringLiteral("|                                                                  Página, ___ |"))
                        .escreve(3, gNomeEmpresa, 40)
                        .escreve(76, Format(r.pagina(), QStringLiteral("000")), 3));
        r.cabecalho(LinhaModelo(QStringLiteral("| RELAÇÃO DAS MEDIDAS DE TANQUES                            CIDADE, __/__/____ |"))
                        .direita(66, gCidadeEmpresa.trimmed())
                        .escreve(69, msk_data->text(), 10));
        r.cabecalho(LinhaModelo(QStringLiteral("| Referente a.: __/__/____ a __/__/____  (AS 06:00 HORAS)                      |"))
                        .escreve(17, DataTexto(inicio), 10)
                        .escreve(30, DataTexto(fim), 10));
        r.fonte(QStringLiteral("Sans Serif 17cpi"));
        r.negrito(false);
        r.cabecalho(kReguaColunas);
        r.cabecalho(QStringLiteral("| EMPRESA                                  | COMBUSTÍVEL          | QUANTIDADE | QUANTIDADE |"
                                   " QUANTIDADE | QUANTIDADE | PERDAS  OU |    |"));
        r.cabecalho(LinhaModelo(QStringLiteral("|                                          |                      | __/__/____ |"
                                               " DE ENTRADA | DAS VENDAS | EM ESTOQUE | SOBRAS     |    |"))
                        .escreve(69, DataTexto(inicio), 10));
        r.cabecalho(kReguaColunas);
    };
    // The e-mail version sends HTML through the same script, one template line per script line,
    // followed by the heading with the period.
    auto abreEmail = [&] {
        r.abre();
        r.fonte(QStringLiteral("Draft 5cpi"));
        r.fonte(QStringLiteral("Draft 10cpi"));
        for (const QString& l : cabecalhoHtml) r.cabecalho(l);
        r.cabecalho(QStringLiteral("<h3 style=\"text-align:center\" >Referente a: ") + DataTexto(inicio) +
                    QStringLiteral(" a: ") + DataTexto(fim) + QStringLiteral("</h3>"));
    };
    // Closes the current company and clears the sum, so the next one starts from zero. The text
    // version prints all five figures, the e-mail version only the final stock. There the label
    // has 16 characters, so a total of six characters is preceded by 34 - 16 - 6 = 12 blanks. The
    // e-mail branch also closes the font and paragraph tags opened with the company's name.
    auto totalEmpresa = [&] {
        if (email) {
            const QString t = Format(soma.final_, kQuantidade);
            r.cabecalho(QStringLiteral("&nbsp;&nbsp;Quantidade Total") +
                        espacos(34 - int(QStringLiteral("Quantidade Total").size()) - int(t.trimmed().size())) + t +
                        QStringLiteral("</font>"));
            r.cabecalho(QStringLiteral("        </p>"));
            r.cabecalho(QStringLiteral("        <hr />"));
        } else {
            LinhaModelo l(kLinhaVazia);
            l.escreve(45, QStringLiteral(" * TOTAL COMBUSTIVEIS "));
            r.imprime(escreveSaldos(l, soma).texto());
            r.cabecalho(kReguaColunas);
        }
        ++totais;
        soma = Saldos{};
    };

    for (int i = 0; i < rs.count(); ++i) {
        const QString nomeEmpresa = rs.at(i, QStringLiteral("NomeEmpresa")).toString();
        if (i == 0) {
            if (email) abreEmail();
            else abrePagina();
            empresa = nomeEmpresa;
        }
        // The change is noticed on the first row of the next company, so the total has to be
        // written before any of that row's figures are added.
        if (nomeEmpresa != empresa) {
            // A company whose four quantities are all zero or less gets no total row and is not
            // counted in totais.
            if (soma.inicial > Currency() || soma.final_ > Currency() || soma.entradas > Currency() ||
                soma.vendas > Currency())
                totalEmpresa();
            else soma = Saldos{};
            empresa = nomeEmpresa;
            nomeImpresso = false;
        }
        // Checked after the company change and before the row is written, so a total stays on the
        // page of its rows. The e-mail version is one continuous page and never breaks.
        if (!email && r.linhas() > 45) {
            r.cabecalho(kvt::shell::ComBanner(kReguaColunas, 5));
            r.diretiva(QStringLiteral("@@Printer.NewPage"));
            abrePagina();
        }
        const int codigoEmpresa = rs.at(i, QStringLiteral("CodigoEmpresa")).toInt();
        const QString combustivel = rs.at(i, QStringLiteral("CodigoCombustivel")).toString();
        const QString nomeCombustivel = rs.at(i, QStringLiteral("Nome")).toString();
        Saldos s;
        // The measurement is taken at 06:00, so the one of the start date stands before that day's
        // trade and the final one before the trade of its own day. From the 10th to the 12th, the
        // entries and sales of the 10th and 11th count and those of the 12th do not.
        s.inicial = medicao.TotalizaQuantidade(codigoEmpresa, inicio, combustivel, 0);
        s.entradas = entrada.TotalizaQuantidadeTanque(codigoEmpresa, inicio, fim.addDays(-1), combustivel, 0);
        s.vendas = bomba.TotalizaQuantidade(codigoEmpresa, inicio, fim.addDays(-1), combustivel, 0);
        s.final_ = rs.at(i, QStringLiteral("Quantidade")).toCurrency();
        // Measured stock less expected stock. Opening 10,000 plus 5,000 received less 4,000 sold
        // expects 11,000; a measurement of 10,950 gives -50, a loss.
        s.perdaSobra = s.final_ - (s.inicial + s.entradas - s.vendas);
        if (email) {
            // The company's name is written once, before its first fuel, and opens the paragraph
            // and the fixed-width font that totalEmpresa closes.
            if (!nomeImpresso) {
                r.cabecalho(QStringLiteral(" "));
                r.cabecalho(QStringLiteral("        <p><b><font size=\"4\">") + nomeEmpresa.trimmed().toHtmlEscaped() +
                            QStringLiteral("</font></b></p>"));
                r.cabecalho(QStringLiteral("        <p>"));
                r.cabecalho(QStringLiteral("          <font face=\"Courier\">"));
            }
            // The blanks are counted from the name before it is escaped, because an "&" fills one
            // place on the page although it is written as several characters. A name of 8
            // characters with a number of 6 gets 34 - 8 - 6 = 20 blanks.
            const QString nome = nomeCombustivel.trimmed();
            const QString final_ = Format(s.final_, kQuantidade).trimmed();
            r.cabecalho(QStringLiteral("&nbsp;&nbsp;") + nome.toHtmlEscaped() +
                        espacos(34 - int(nome.size()) - int(final_.size())) + celulaEmail(s.inicial) +
                        celulaEmail(s.entradas) + celulaEmail(s.vendas) + celulaEmail(s.final_) +
                        Format(s.perdaSobra, QStringLiteral("#####,##0;-####,##0")) + QStringLiteral("<br />"));
        } else {
            LinhaModelo l(kLinhaVazia);
            if (!nomeImpresso) l.escreve(3, nomeEmpresa, 40);
            l.escreve(49, nomeCombustivel, 17);
            r.imprime(escreveSaldos(l, s).texto());
        }
        // Set after the first row of a company; a page break does not reset it, so the name is not
        // repeated on the new page.
        nomeImpresso = true;
        soma.soma(s);
    }
    // No following row closes the last company, so it is totalled here, provided its final stock
    // is above zero.
    if (soma.final_ > Currency()) totalEmpresa();
    if (email) {
        for (const QString& l : rodapeHtml) r.cabecalho(l);
        return AbrePaginaEmail(r.conclui());
    }
    // Written into the rule itself at column 55, as two digits.
    r.cabecalho(LinhaModelo(kvt::shell::ComBanner(kReguaColunas, 5)).escreve(55, Format(totais, QStringLiteral("00")), 2));
    r.fonte(QStringLiteral("Draft 10cpi"));
    r.cabecalho(QStringLiteral("  "));
    r.mostra(QStringLiteral("Relatório de Medição de Combustíveis"), imprimir);
    FocoAoFim(cmd_sair);
    return true;
}

// The view copy becomes the page: written to a fresh file that takes the page's name, so an
// older page or a link left under that name is replaced, never written through.
bool emissao_medida_tanque::AbrePaginaEmail(const QString& roteiro)
{
    // The view copy has the script's name with its last character replaced by V. The name must not
    // be empty, since the last position is indexed directly.
    QString visualizacao = roteiro;
    visualizacao[visualizacao.size() - 1] = u'V';
    const QString copia = ArquivoImpressaoLocal(visualizacao);
    QFile f(copia);
    const QByteArray pagina = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    f.close();
    // Both files of the script go once the content is in memory; from here on the page is the only
    // output.
    QFile::remove(copia);
    QFile::remove(ArquivoImpressaoLocal(roteiro));
    const QString destino = kvt::paths::toLocal(PaginaEmail());
    QString erro;
    if (!kvt::files::writeWhole(destino, pagina, {.mode = 0644}, &erro)) {
        kvt::ui::MsgBox(QStringLiteral("Não foi possível gravar a página ") + PaginaEmail() + QStringLiteral(".\n") + erro,
                        kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
        return false;
    }
    const QString navegador = kvt::paths::toLocal(Navegador());
    // The browser at the fixed path is used only if an executable file is there; otherwise the
    // system opens the page with its own program for such documents.
    const bool aberto = QFileInfo(navegador).isExecutable() ? kvt::process::start(navegador, {destino})
                                                            : kvt::process::openDocument(destino);
    if (!aberto) {
        kvt::ui::MsgBox(QStringLiteral("Não foi possível abrir o navegador para exibir a página ") + PaginaEmail() +
                            u'.',
                        kvt::ui::vbExclamation, QStringLiteral("Atenção!"));
        return false;
    }
    return true;
}

}  // namespace kvt::pumps
