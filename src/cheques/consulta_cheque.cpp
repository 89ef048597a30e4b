/*
 * Builds the cheque search screens from one definition each, so a screen class does little more
 * than choose its definition. definicaoConsulta turns a definition into the settings and the
 * SELECT that the TelaPesquisa base receives, while the default condition and the wording of
 * movement types are taken from def_ later, when those methods run. The order of the columns in a
 * definition ties it all together: the SELECT, the grid, the returned values and the column shown
 * in words all go by the same zero-based positions. Moving a column therefore means renumbering
 * the definition's other entries.
 */
#include "cheques/consulta_cheque.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "records/cBaixaCheque.h"
#include "records/cBaixaChequeDevolvido.h"
#include "records/cBaixaChequeDevolvidoDescontado.h"
#include "records/cChequeCobranca.h"
#include "records/cMovimentoCheque.h"
#include "records/cMovimentoChequeAvista.h"
#include "records/cMovimentoChequeDevolvido.h"
#include "shell/event_wiring.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <vector>

namespace kvt::cheques {

using kvt::shell::ColunaGrade;

// Pairs what the grid shows with where it comes from. The heading may carry accents; `coluna` must
// be the bare database name, without brackets, because it is both looked up in the table's
// declaration and bracketed for the SELECT.
struct ColunaConsultaCheque {
    ColunaGrade grade;
    const char* coluna;
};

// Filled by position, not by field name, so a field inserted in the middle would shift the values
// of the definitions below. A new one belongs at the end with a default, as the last three have.
struct DefinicaoConsultaCheque {
    const char* nome;
    const char* titulo;
    const kvt::records::Tabela& (*tabela)();
    std::vector<ColunaConsultaCheque> colunas;
    const char* campoPadrao;
    const char* operadorPadrao;
    // A function rather than a text, because the definitions are static and built once: the value
    // is worked out at each call, so a later change of gDataDef is seen.
    QString (*condicaoPadrao)();
    // Goes into the ORDER BY as written, so names with blanks must bring their own brackets here.
    const char* ordem;
    std::vector<int> retorno;        // grid columns written into gString, in order
    int icone;                       // of the search's error messages
    bool selecionaCinco;             // the condition box selects its first five characters on focus
    bool ocultaGrade = false;        // the grid hidden while it is rebuilt
    // Opens on its fixed condition at every opening and keeps none; its fields named in brackets,
    // its lists dropping down on the focus.
    bool condicaoFixa = false;
    int tipoEmPalavras = -1;         // the grid column showing the movement type as words
};

namespace {

constexpr Qt::Alignment kCentro = Qt::AlignCenter;
constexpr Qt::Alignment kEsquerda = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;

// Opens on the cheques issued from gDataDef on. The positions returned, 0, 6, 7, 8, 4, 5, are
// emission date, period, movement type, typing order, account and cheque number, in that order and
// not in the order of the grid.
const DefinicaoConsultaCheque& definicaoPreDatado()
{
    static const DefinicaoConsultaCheque d{
        "consulta_cheque",
        "Consulta de Cheques",
        &cMovimentoCheque::declaracao,
        {{{"Data de Emissão", 1000, kCentro}, "Data de Emissao"},
         {{"Data do Vencimento", 1000, kCentro}, "Data do Vencimento"},
         {{"Emitente", 3000, kEsquerda}, "Emitente"},
         {{"Valor", 1000, kDireita}, "Valor"},
         {{"Número da Conta", 1000, kDireita}, "Numero da Conta"},
         {{"Número do Cheque", 900, kDireita}, "Numero do Cheque"},
         {{"Período", 800, kCentro}, "Periodo"},
         {{"Tipo do Movimento", 950, kCentro}, "Tipo do Movimento"},
         {{"Ordem da Digitação", 800, kDireita}, "Ordem da Digitacao"},
         {{"Código de Barra 1", 800, kDireita}, "Codigo de Barra 1"},
         {{"Código de Barra 2", 1000, kDireita}, "Codigo de Barra 2"},
         {{"Código de Barra 3", 1200, kDireita}, "Codigo de Barra 3"}},
        "Data de Emissao",
        "Maior Igual",
        [] { return gDataDef.toString(QStringLiteral("dd/MM/yyyy")); },
        "[Data do Vencimento], [Data de Emissao], Periodo, [Ordem da Digitacao], [Numero da Conta], [Numero do Cheque]",
        {0, 6, 7, 8, 4, 5},
        kvt::ui::vbCritical,
        false};
    return d;
}

// Returns emission date, period, movement type and typing order, as this grid has no account or
// cheque number. The default condition is on Empresa, which shows that its field need not be a
// grid column.
const DefinicaoConsultaCheque& definicaoAvista()
{
    static const DefinicaoConsultaCheque d{
        "consulta_cheque_avista",
        "Consulta de Cheques à Vista",
        &cMovimentoChequeAvista::declaracao,
        {{{"Data de Emissão", 1000, kCentro}, "Data de Emissao"},
         {{"Valor", 1000, kDireita}, "Valor"},
         {{"Período", 900, kCentro}, "Periodo"},
         {{"Tipo do Movimento", 900, kCentro}, "Tipo do Movimento"},
         {{"Ordem da Digitação", 900, kDireita}, "Ordem da Digitacao"}},
        "Empresa",
        "Igual",
        [] { return QStringLiteral("1"); },
        "[Data de Emissao], Periodo, [Tipo do Movimento], [Ordem da Digitacao]",
        {0, 2, 3, 4},
        kvt::ui::vbInformation,
        true,
        true};
    return d;
}

// The first three columns are the ones returned: emission date, account and cheque number, the
// same three fields that ChaveCheque holds. Putting a column before them would change what the
// caller receives.
const DefinicaoConsultaCheque& definicaoBaixado()
{
    static const DefinicaoConsultaCheque d{
        "consulta_cheque_baixado",
        "Consulta de Cheques Baixados",
        &cBaixaCheque::declaracao,
        {{{"Data de Emissão", 1000, kCentro}, "Data de Emissao"},
         {{"Número da Conta", 1000, kCentro}, "Numero da Conta"},
         {{"Número do Cheque", 900, kDireita}, "Numero do Cheque"},
         {{"Período", 800, kDireita}, "Periodo"},
         {{"Tipo do Movimento", 950, kCentro}, "Tipo do Movimento"},
         {{"Agência", 800, kCentro}, "Agencia"},
         {{"Valor", 1000, kDireita}, "Valor"},
         {{"Data do Vencimento", 1000, kCentro}, "Data do Vencimento"},
         {{"Emitente", 3000, kEsquerda}, "Emitente"},
         {{"Ordem da Digitação", 800, kDireita}, "Ordem da Digitacao"},
         {{"Código de Barra 1", 800, kDireita}, "Codigo de Barra 1"},
         {{"Código de Barra 2", 1000, kDireita}, "Codigo de Barra 2"},
         {{"Código de Barra 3", 1200, kDireita}, "Codigo de Barra 3"},
         {{"Banco Agência", 800, kEsquerda}, "Banco Agencia"}},
        "Emitente",
        "Semelhante",
        [] { return QStringLiteral("zz"); },
        "[Data do Vencimento], [Data de Emissao], Periodo, [Ordem da Digitacao], [Numero da Conta], [Numero do Cheque]",
        {0, 1, 2},
        kvt::ui::vbInformation,
        true,
        true};
    return d;
}

// The returned-cheque tables share their first twelve columns.
std::vector<ColunaConsultaCheque> colunasDevolvido(Qt::Alignment periodo, Qt::Alignment emitente)
{
    // Both screens return positions 0, 6 and 7 of this list (emission date, account, cheque
    // number), and one of them also turns position 2 into words, so extra columns must be added
    // after the twelfth. The width of the period column follows its alignment: 700 when centred,
    // otherwise 800.
    return {{{"Data de Emissão", 1000, kCentro}, "Data de Emissao"},
            {{"Período", periodo == kCentro ? 700 : 800, periodo}, "Periodo"},
            {{"Tipo do Movimento", 2000, kEsquerda}, "Tipo do Movimento"},
            {{"Valor", 1000, kDireita}, "Valor"},
            {{"Data do Vencimento", 1000, kCentro}, "Data do Vencimento"},
            {{"Banco", 3000, kEsquerda}, "Codigo do Banco"},
            {{"Número da Conta", 700, kDireita}, "Numero da Conta"},
            {{"Número do Cheque", 700, kDireita}, "Numero do Cheque"},
            {{"Emitente", 3000, emitente}, "Emitente"},
            {{"Data da Devolução", 1000, kCentro}, "Data da Devolucao"},
            {{"Motivo da Devolução", 3000, kEsquerda}, "Motivo da Devolucao"},
            {{"Situação", 3000, kEsquerda}, "Situacao"}};
}

const DefinicaoConsultaCheque& definicaoDevolvido()
{
    // The closing 2 is the movement type's position. The `false` before it is spelt out only
    // because values go by position and condicaoFixa comes first.
    static const DefinicaoConsultaCheque d{"consulta_cheque_devolvido",
                                           "Consulta de Cheque Devolvido",
                                           &cMovimentoChequeDevolvido::declaracao,
                                           colunasDevolvido(kCentro, kEsquerda),
                                           "Emitente",
                                           "Semelhante",
                                           [] { return QStringLiteral("zz"); },
                                           "[Data de Emissao], Emitente",
                                           {0, 6, 7},
                                           kvt::ui::vbInformation,
                                           false,
                                           true,
                                           false,
                                           2};
    return d;
}

const DefinicaoConsultaCheque& definicaoDevolvidoBaixado()
{
    // The lambda runs once, so the three payment columns can be appended, as positions 12 to 14,
    // before the definition becomes const. tipoEmPalavras keeps its -1, so here the movement type
    // is not turned into words.
    static const DefinicaoConsultaCheque d = [] {
        DefinicaoConsultaCheque c{"consulta_cheque_devolvido_baixado",
                                  "Consulta Baixa de Cheque Devolvido",
                                  &cBaixaChequeDevolvido::declaracao,
                                  colunasDevolvido(kDireita, kDireita),
                                  "Emitente",
                                  "Semelhante",
                                  [] { return QStringLiteral("zz"); },
                                  "[Data de Emissao], Emitente",
                                  {0, 6, 7},
                                  kvt::ui::vbInformation,
                                  false,
                                  true};
        c.colunas.push_back({{"Recebido Por", 3000, kEsquerda}, "Recebido Por"});
        c.colunas.push_back({{"Data do Pagamento", 1000, kCentro}, "Data do Pagamento"});
        c.colunas.push_back({{"Valor Pago", 1000, kDireita}, "Valor Pago Dinheiro"});
        return c;
    }();
    return d;
}

// The payment date, at position 7, is returned first, ahead of bank, agency and cheque number. As
// the condition is fixed, that first position also becomes the screen's colunaMarca.
const DefinicaoConsultaCheque& definicaoDescontado()
{
    static const DefinicaoConsultaCheque d{
        "consulta_baixa_cheque_devolvido_descontado",
        "Consulta Baixa de Cheque Devolvido Descontado",
        &Baixa_Cheque_Devolvido_Descontado::declaracao,
        {{{"Data da Entrega", 1000, kCentro}, "Data da Entrega"},
         {{"Emitente", 3000, kEsquerda}, "Emitente"},
         {{"Valor", 1000, kDireita}, "Valor"},
         {{"Banco", 700, kDireita}, "Numero do Banco"},
         {{"Agencia", 700, kDireita}, "Numero da Agencia"},
         {{"Cheque", 700, kDireita}, "Numero do Cheque"},
         {{"Funcionário", 1800, kEsquerda}, "Nome do Funcionario"},
         {{"Data do Pagamento", 1000, kCentro}, "Data do Pagamento"},
         {{"Motivo", 1500, kEsquerda}, "Motivo"},
         {{"Inativo", 600, kCentro}, "Inativo"}},
        "Emitente",
        "Semelhante",
        [] { return QStringLiteral("A"); },
        "[Data do Pagamento], Emitente",
        {7, 3, 4, 5},
        kvt::ui::vbExclamation,
        false,
        false,
        true};
    return d;
}

// Returns cheque number, bank, agency and account (5, 2, 3, 4), so the cheque number's column is
// the colunaMarca. The default condition value is one blank, not an empty text.
const DefinicaoConsultaCheque& definicaoCobranca()
{
    static const DefinicaoConsultaCheque d{
        "consulta_cheque_cobranca",
        "Consulta Cheques em Cobrança",
        &cChequeCobranca::declaracao,
        {{{"Emitente", 3000, kEsquerda}, "Emitente"},
         {{"Valor", 1000, kDireita}, "Valor"},
         {{"Banco", 800, kDireita}, "Numero do Banco"},
         {{"Agencia", 800, kDireita}, "Numero da Agencia"},
         {{"Conta", 800, kDireita}, "Numero da Conta"},
         {{"Cheque", 800, kDireita}, "Numero do Cheque"},
         {{"Motivo", 1000, kEsquerda}, "Motivo"}},
        "Emitente",
        "Semelhante",
        [] { return QStringLiteral(" "); },
        "Emitente, [Numero do Banco], [Numero da Agencia], [Numero do Cheque]",
        {5, 2, 3, 4},
        kvt::ui::vbExclamation,
        false,
        false,
        true};
    return d;
}

kvt::shell::DefinicaoPesquisa definicaoConsulta(const DefinicaoConsultaCheque& c)
{
    const kvt::records::Tabela& tabela = c.tabela();
    // Titles are read as UTF-8 because they hold accents; names, fields and order are read as
    // Latin-1, which is right only while they stay plain ASCII. The order text starts with a blank
    // so that it can follow a condition directly.
    kvt::shell::DefinicaoPesquisa d{.nome = QString::fromLatin1(c.nome),
                                    .titulo = QString::fromUtf8(c.titulo),
                                    .nomeGrade = QStringLiteral("MSFlexGrid1"),
                                    .tabela = &tabela,
                                    .ordem = QStringLiteral(" ORDER BY ") + QString::fromLatin1(c.ordem),
                                    .resposta = c.retorno,
                                    .chaveCondicao = c.condicaoFixa ? QString() : QString::fromLatin1(c.nome),
                                    .ausente = kvt::shell::ItemAusente::UltimoDaLista,
                                    .campoPadrao = QString::fromLatin1(c.campoPadrao),
                                    .operadorPadrao = QString::fromLatin1(c.operadorPadrao),
                                    .iconeErro = c.icone,
                                    .erroDoBanco = true,
                                    .ocultaAoEncher = c.ocultaGrade,
                                    .listasAbrem = c.condicaoFixa,
                                    .teclasNumericas = true,
                                    .saiLimpa = true,
                                    .condicaoInteira = !c.selecionaCinco};
    d.colchetes = c.condicaoFixa;
    // front() needs at least one returned column, so a definition with a fixed condition may not
    // leave `retorno` empty. The other screens use column 0.
    d.colunaMarca = c.condicaoFixa ? c.retorno.front() : 0;
    QStringList colunas;
    // The SELECT list, the grid columns and their types grow together, one entry each per turn.
    // This is what makes field n of a record belong to grid column n, on which EncheGrade relies.
    for (const ColunaConsultaCheque& col : c.colunas) {
        colunas << u'[' + QString::fromLatin1(col.coluna) + u']';
        d.colunas.push_back(col.grade);
        // The lookup result is used without a test, so each `coluna` must be a name that the
        // table's declaration knows.
        d.tipos.push_back(tabela.coluna(QString::fromLatin1(col.coluna))->tipo);
    }
    // Left open on purpose: it ends in "AND ", so a condition must be appended before the order.
    // The `?` takes the company, and Empresa is qualified with the table's name. For the
    // collection screen the list begins "[Emitente], [Valor], [Numero do Banco]".
    d.sql = QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabela.nome +
            QStringLiteral(" WHERE ") + tabela.nome + QStringLiteral(".Empresa = ? AND ");
    return d;
}

}  // namespace

ConsultaChequeTela::ConsultaChequeTela(const DefinicaoConsultaCheque& def, QWidget* parent)
    : TelaPesquisa(definicaoConsulta(def), parent), def_(def)
{
    // The base's own grid under another name, not a second widget.
    MSFlexGrid1 = grade();
    // Wrapping lets long headings such as "Número do Cheque" fit narrow columns. TextWordWrap is
    // not an alignment flag, hence the explicit conversion.
    MSFlexGrid1->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
}

consulta_cheque::consulta_cheque(QWidget* parent) : ConsultaChequeTela(definicaoPreDatado(), parent) {}

consulta_cheque_avista::consulta_cheque_avista(QWidget* parent) : ConsultaChequeTela(definicaoAvista(), parent) {}

QString ConsultaChequeTela::CondicaoPadrao() const { return def_.condicaoPadrao(); }

void ConsultaChequeTela::EncheGrade(const kvt::db::Recordset& rs)
{
    // The base must fill the grid first, since its items are then overwritten in place. Row r of
    // the grid is taken to be record r of `rs`, so the rows must not be reordered before the loop
    // is done. Cells without an item are skipped.
    TelaPesquisa::EncheGrade(rs);
    if (def_.tipoEmPalavras < 0) return;
    for (int r = 0; r < MSFlexGrid1->rowCount(); ++r)
        if (QTableWidgetItem* it = MSFlexGrid1->item(r, def_.tipoEmPalavras))
            it->setText(TipoMovimentoEmPalavras(rs.at(r, def_.tipoEmPalavras)));
    // The words are wider than the codes the column was measured for.
    const int antes = MSFlexGrid1->columnWidth(def_.tipoEmPalavras);
    MSFlexGrid1->resizeColumnToContents(def_.tipoEmPalavras);
    if (MSFlexGrid1->columnWidth(def_.tipoEmPalavras) < antes) MSFlexGrid1->setColumnWidth(def_.tipoEmPalavras, antes);
}

QString TipoMovimentoEmPalavras(const kvt::db::Field& tipo)
{
    // Null counts as 0, and toInt gives 0 for text that is no whole number, so both end in the
    // default together with unknown codes. " 2 " is trimmed and gives "Caixa de Óleos/Diversos".
    switch (tipo.isNull() ? 0 : tipo.toString().trimmed().toInt()) {
    case 1: return QStringLiteral("Caixa de Combustíveis");
    case 2: return QStringLiteral("Caixa de Óleos/Diversos");
    case 3: return QStringLiteral("Cheque Inclusão");
    default: return QStringLiteral("** Não Identificado **");
    }
}

consulta_cheque_baixado::consulta_cheque_baixado(QWidget* parent) : ConsultaChequeTela(definicaoBaixado(), parent) {}

consulta_cheque_devolvido::consulta_cheque_devolvido(QWidget* parent) : ConsultaChequeTela(definicaoDevolvido(), parent) {}

consulta_cheque_devolvido_baixado::consulta_cheque_devolvido_baixado(QWidget* parent)
    : ConsultaChequeTela(definicaoDevolvidoBaixado(), parent)
{
}

consulta_baixa_cheque_devolvido_descontado::consulta_baixa_cheque_devolvido_descontado(QWidget* parent)
    : ConsultaChequeTela(definicaoDescontado(), parent)
{
    // Both names point to the one grid, so a change made through either shows in the other.
    TDBGrid1 = MSFlexGrid1;
}

consulta_cheque_cobranca::consulta_cheque_cobranca(QWidget* parent) : ConsultaChequeTela(definicaoCobranca(), parent)
{
    TDBGrid1 = MSFlexGrid1;
}

}  // namespace kvt::cheques
