/*
 * Turns a field, an operator word and a typed value into an SQL condition with bound parameters,
 * stores such choices per program, and drives a dialog that runs them on a declared table. One
 * MontaCondicaoPesquisa finds the column and its type in the declarations; the other converts the
 * value and leaves valida unset when something does not fit. In super_consulta, choosing a table
 * fills the field list, then cmd_ok_Click builds the condition and mostra runs it into the grid.
 * Saved searches travel through the global gString.
 */
#include "shell/kvt_pesquisa.h"

#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/kvt_caixa_valor.h"
#include "records/schema.h"
#include "shell/event_wiring.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_tela_pesquisa.h"
#include "shell/kvt_variaveis_globais.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <vector>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kSemelhante = QStringLiteral("Semelhante");

// Saving and reading cut the name alike, so a longer one still finds its row; names that share
// their first 40 characters share one saved search.
QString programa40(const QString& programa) { return programa.left(40); }

// The LIKE pattern of "Semelhante": the value anywhere in the field, its own % and _ taken as
// themselves.
QString padraoSemelhante(const QString& valor)
{
    QString v = valor;
    // The escape sign is doubled first; done last, it would double the signs just added. "50%_a!"
    // becomes "%50!%!_a!!%".
    v.replace(u'!', QStringLiteral("!!")).replace(u'%', QStringLiteral("!%")).replace(u'_', QStringLiteral("!_"));
    return u'%' + v + u'%';
}

// Writes p only on success, so a refused text leaves the caller's value as it was.
bool leNumero(const QString& texto, int tipo, kvt::db::Param& p)
{
    QString t = texto.trimmed();
    if (t.isEmpty()) return false;
    // Brazilian form ("1.234,56") or a plain number ("1234.56").
    if (t.contains(u',')) {
        // The comma decides: "1.234,56" becomes "1234.56", but "1.234" has no comma, so its dot
        // stays a decimal point and it does not read as a thousand.
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    bool ok = false;
    // Whole types take no fraction: "12,5" becomes "12.5" and toLongLong fails. A logical field is
    // compared with a typed number too.
    if (tipo == adInteger || tipo == adBoolean) {
        const qlonglong n = t.toLongLong(&ok);
        if (ok) p = kvt::db::Param(n);
        return ok;
    }
    if (tipo == adCurrency) {
        const auto c = kvt::Currency::parse(t);
        if (!c) return false;
        p = kvt::db::Param(*c);
        return true;
    }
    const double d = t.toDouble(&ok);
    if (ok) p = kvt::db::Param(d);
    return ok;
}

int tipoAdo(kvt::records::Tipo t)
{
    using kvt::records::Tipo;
    switch (t) {
    case Tipo::Inteiro: case Tipo::Longo: case Tipo::Contador: return adInteger;
    case Tipo::Texto: return adVarWChar;
    case Tipo::Memo: return adLongVarWChar;
    case Tipo::Moeda: return adCurrency;
    case Tipo::Duplo: return adDouble;
    case Tipo::Data: return adDBDate;
    case Tipo::DataHora: return adDBTimeStamp;
    case Tipo::Hora: return adDBTime;
    case Tipo::Logico: return adBoolean;
    }
    return adVarWChar;
}

// The field list shows names with a space in brackets. One outer pair is removed here; a bracket
// still inside is refused later by MontaCondicaoPesquisa.
QString semColchetes(const QString& campo)
{
    QString c = campo.trimmed();
    if (c.startsWith(u'[') && c.endsWith(u']')) c = c.mid(1, c.size() - 2);
    return c;
}

}  // namespace

const QStringList& OperadoresPesquisa()
{
    // Position ties this list to the one in OperadorSql: word i means sign i, so a new entry goes
    // at the same place in both. The words are also stored with saved searches, and a renamed one
    // would make those rows yield no condition.
    static const QStringList l{QStringLiteral("Diferente"), QStringLiteral("Igual"), QStringLiteral("Maior"),
                               QStringLiteral("Maior Igual"), QStringLiteral("Menor"), QStringLiteral("Menor Igual"),
                               kSemelhante};
    return l;
}

QString OperadorSql(const QString& palavra)
{
    static const QStringList sql{QStringLiteral("<>"), QStringLiteral("="), QStringLiteral(">"), QStringLiteral(">="),
                                 QStringLiteral("<"), QStringLiteral("<="), QStringLiteral("LIKE")};
    // Exact match, case included; an unknown word gives an empty string, which the condition
    // builder refuses.
    const qsizetype i = OperadoresPesquisa().indexOf(palavra);
    return i < 0 ? QString() : sql[i];
}

void CarregaOperadores(QComboBox* lista)
{
    lista->clear();
    lista->addItems(OperadoresPesquisa());
}

CondicaoPesquisa MontaCondicaoPesquisa(const QString& campo, int tipo, const QString& operador, const QString& condicao,
                                       const QString& tabela)
{
    // The early returns hand this back untouched and rely on its starting as not valid; valida
    // turns true only once the SQL and its parameters are set.
    CondicaoPesquisa c;
    const QString op = OperadorSql(operador);
    const QString nome = semColchetes(campo);
    // The name becomes part of the SQL text between brackets, so one that holds a bracket could
    // end the quoting early and is refused.
    if (op.isEmpty() || nome.isEmpty() || nome.contains(u']') || nome.contains(u'[')) return c;
    const QString coluna = (tabela.isEmpty() ? QString() : tabela + u'.') + u'[' + nome + u']';
    kvt::db::Param valor;
    switch (tipo) {
    case adDate: case adDateAccess: case adDBDate: case adDBTimeStamp: {
        // The full date, with its slashes or typed without them ("01112026"); a two-digit year
        // is no full date.
        const QString texto = condicao.trimmed();
        QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid() && texto.size() == 8 && std::all_of(texto.begin(), texto.end(), [](QChar ch) { return ch.isDigit(); }))
            d = QDate::fromString(texto, QStringLiteral("ddMMyyyy"));
        if (!d.isValid()) return c;
        valor = d;
        break;
    }
    case adDBTime: {
        QTime t = QTime::fromString(condicao.trimmed(), QStringLiteral("HH:mm:ss"));
        // Seconds are optional: "14:30" fails the first format and is read by this one as
        // 14:30:00.
        if (!t.isValid()) t = QTime::fromString(condicao.trimmed(), QStringLiteral("HH:mm"));
        if (!t.isValid()) return c;
        valor = t;
        break;
    }
    case adVarChar: case adVarWChar: case adLongVarWChar:
        if (operador == kSemelhante) {
            // Case is not told apart, as the desktop database did.
            c.sql = QStringLiteral("lower(") + coluna + QStringLiteral(") LIKE lower(?) ESCAPE '!'");
            c.parametros = {padraoSemelhante(condicao)};
            c.valida = true;
            return c;
        }
        // Not trimmed, unlike dates, times and numbers, so spaces typed around the value take part
        // in the comparison, and an empty text is accepted.
        valor = condicao;
        break;
    default:
        // Numbers have no "Semelhante". A type code without a case above is read as a number as
        // well.
        if (operador == kSemelhante || !leNumero(condicao, tipo, valor)) return c;
        break;
    }
    // A currency field Total of table T with "Maior Igual" and "10,5" gives "T.[Total] >= ?" with
    // 10.5 bound.
    c.sql = coluna + u' ' + op + QStringLiteral(" ?");
    c.parametros = {valor};
    c.valida = true;
    return c;
}

// Case is ignored. The pointer belongs to the declarations and is not the caller's to free; null
// means that no declared table has the name.
const kvt::records::Tabela* TabelaDeclarada(const QString& nome)
{
    for (const kvt::records::Tabela* t : kvt::records::todasTabelas())
        if (t->nome.compare(nome, Qt::CaseInsensitive) == 0) return t;
    return nullptr;
}

CondicaoPesquisa MontaCondicaoPesquisa(const kvt::records::Tabela& tabela, const QString& campo,
                                       const QString& operador, const QString& condicao, bool qualificada)
{
    const kvt::records::Coluna* col = tabela.coluna(semColchetes(campo));
    if (!col) return {};
    // The declared spelling goes into the SQL, not the caller's, and the declared type decides how
    // the condition is read.
    return MontaCondicaoPesquisa(col->nome, tipoAdo(col->tipo), operador, condicao,
                                 qualificada ? tabela.nome : QString());
}

bool GravaConfiguracaoPesquisa(const QString& programa, const QString& campo, const QString& operador,
                               const QString& condicao)
{
    const QString p = programa40(programa);
    // Stays -1 when the transaction does not start or the delete fails, which leads to the error
    // box below.
    int n = -1;
    if (gConexao->IniciaTransacao()) {
        // Deleting no row is normal at a first save, hence >= 0. Both statements share the
        // transaction so that a failed insert brings the old row back.
        if (gConexao->ExecutaSQL(QStringLiteral("DELETE FROM Configuracao_Pesquisa WHERE Programa = ?"), {p}) >= 0)
            n = gConexao->ExecutaSQL(
                QStringLiteral("INSERT INTO Configuracao_Pesquisa (Programa, Campo, Operador, Condicao) VALUES (?, ?, ?, ?)"),
                {p, campo, operador, condicao});
        if (n > 0) gConexao->ConfirmaTransacao();
        else gConexao->CancelaTransacao();
    }
    if (n <= 0) {
        kvt::ui::MsgBox(gConexao->lastError(), kvt::ui::vbExclamation);
        return false;
    }
    return true;
}

bool BuscaConfiguracaoPesquisa(const QString& programa)
{
    const kvt::db::Recordset rs = gConexao->AbreRecordset(
        QStringLiteral("SELECT Campo, Operador, Condicao FROM Configuracao_Pesquisa WHERE Programa = ?"),
        {programa40(programa)});
    if (rs.failed() || rs.eof()) return false;
    // Each value is followed by "|@|", the last one too, for RetiraGString to take out by number.
    // gString changes only when a row was found.
    gString = rs[QStringLiteral("Campo")].toString() + QStringLiteral("|@|") + rs[QStringLiteral("Operador")].toString() +
              QStringLiteral("|@|") + rs[QStringLiteral("Condicao")].toString() + QStringLiteral("|@|");
    return true;
}

CondicaoPesquisa CondicaoPesquisaSalva(const QString& programa, const kvt::records::Tabela& tabela)
{
    // Other code uses gString too, so its content is put back once the three parts are read. The
    // early return needs no restore, as a failed search leaves it alone.
    const QString guardado = gString;
    if (!BuscaConfiguracaoPesquisa(programa)) return {};
    const CondicaoPesquisa c = MontaCondicaoPesquisa(tabela, RetiraGString(1), RetiraGString(2), RetiraGString(3));
    gString = guardado;
    return c;
}

// ---------------------------------------------------------------------------------------------

super_consulta::super_consulta(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("super_consulta"));
    setWindowTitle(QStringLiteral("Super Consulta"));
    // Takes the member pointer by reference, so the new box is stored in the dialog's own field;
    // the dialog, as parent, deletes it.
    const auto combo = [this](QComboBox*& c, const char* nome) {
        c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nome));
        // The lists are filled after the screen shows: each as wide as its longest name.
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    };
    combo(cbo_tabela, "cbo_tabela");
    combo(cbo_campo, "cbo_campo");
    combo(cbo_operador, "cbo_operador");
    txt_condicao = new QLineEdit(this);
    txt_condicao->setObjectName(QStringLiteral("txt_condicao"));
    cmd_ok = new QPushButton(QStringLiteral("&Ok"), this);
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_sair = new QPushButton(QStringLiteral("&Sair"), this);
    cmd_sair->setObjectName(QStringLiteral("cmd_sair"));
    grid_consulta = new QTableWidget(this);
    grid_consulta->setObjectName(QStringLiteral("grid_consulta"));
    grid_consulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    kvt::shell::PreparaGrade(grid_consulta);

    auto* linha = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(cbo_tabela), static_cast<QWidget*>(cbo_campo),
                       static_cast<QWidget*>(cbo_operador), static_cast<QWidget*>(txt_condicao),
                       static_cast<QWidget*>(cmd_ok), static_cast<QWidget*>(cmd_sair)})
        linha->addWidget(w);
    auto* l = new QVBoxLayout(this);
    l->addLayout(linha);
    l->addWidget(grid_consulta);
    resize(900, 600);

    using kvt::shell::EventWiring;
    // Comes after the widgets are created, because their pointers are handed over here. The dialog
    // is its parent and the handlers capture this.
    auto* ev = new EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .click(cbo_tabela, [this] { cbo_tabela_Click(); })
        .gotFocus(cbo_tabela, [this] { cbo_tabela_GotFocus(); })
        .keyPress(cbo_tabela, [this](int& k) { cbo_tabela_KeyPress(k); })
        .gotFocus(cbo_campo, [this] { cbo_campo_GotFocus(); })
        .keyPress(cbo_campo, [this](int& k) { cbo_campo_KeyPress(k); })
        .gotFocus(cbo_operador, [this] { cbo_operador_GotFocus(); })
        .keyPress(cbo_operador, [this](int& k) { cbo_operador_KeyPress(k); })
        .keyPress(txt_condicao, [this](int& k) { txt_condicao_KeyPress(k); })
        .keyDown(grid_consulta, [this](int& k, int s) { grid_consulta_KeyDown(k, s); })
        .keyPress(grid_consulta, [this](int& k) { grid_consulta_KeyPress(k); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); });
}

void super_consulta::Form_Load()
{
    CentralizaForm(this);
}

void super_consulta::Form_Activate()
{
    // Listed at the first activation; coming back to the screen keeps the user's choices.
    if (ativada_) return;
    ativada_ = true;
    cbo_tabela->clear();
    // Offers the declared tables that the connected database really has, without the Access system
    // tables, whose names start with MSys.
    for (const kvt::records::Tabela* t : kvt::records::todasTabelas())
        if (!t->nome.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive) && gConexao->tableExists(t->nome))
            cbo_tabela->addItem(t->nome);
    // Qt selects the first entry added to an empty box; -1 makes the user choose.
    cbo_tabela->setCurrentIndex(-1);
    CarregaOperadores(cbo_operador);
    cbo_operador->setCurrentIndex(-1);
}

void super_consulta::cbo_tabela_Click()
{
    cbo_campo->clear();
    const kvt::records::Tabela* t = TabelaDeclarada(cbo_tabela->currentText());
    if (!t) return;
    for (const kvt::records::Coluna& c : t->colunas)
        cbo_campo->addItem(c.nome.contains(u' ') ? u'[' + c.nome + u']' : c.nome);
    cbo_campo->setCurrentIndex(-1);
    setWindowTitle(QStringLiteral("Super Consulta - ") + t->nome);
    // LIMIT 0 brings no rows but still the columns, so the headings appear before any search.
    mostra(QStringLiteral("SELECT * FROM [") + t->nome + QStringLiteral("] LIMIT 0"), {});
}

void super_consulta::cmd_ok_Click()
{
    const auto falta = [](const QString& texto, QWidget* w) { kvt::shell::RecusaCampo(texto, w); };
    const kvt::records::Tabela* t = TabelaDeclarada(cbo_tabela->currentText());
    // The table is checked first because the condition is built from its declaration.
    if (!t) return falta(QStringLiteral("Selecione a tabela."), cbo_tabela);
    if (!kvt::shell::CondicaoPesquisaCompleta(cbo_campo, cbo_operador, txt_condicao)) return;
    const CondicaoPesquisa c = MontaCondicaoPesquisa(*t, cbo_campo->currentText(), cbo_operador->currentText(),
                                                     txt_condicao->text());
    if (!c.valida) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbExclamation, QStringLiteral("Erro de Consulta"));
        return;
    }
    // The table name is taken from the declaration, not from the box, and the typed value stays in
    // c.parametros.
    mostra(QStringLiteral("SELECT * FROM [") + t->nome + QStringLiteral("] WHERE ") + c.sql, c.parametros);
    grid_consulta->setFocus();
}

namespace {

// A cell of the lookup in the Brazilian forms, by the type the table declares for its column.
QString celulaConsulta(const kvt::db::Field& f, const kvt::records::Coluna* coluna)
{
    // Nulls and columns without a declaration keep the text the field itself gives.
    if (f.isNull() || !coluna) return f.toString();
    using kvt::records::Tipo;
    switch (coluna->tipo) {
    case Tipo::Data: return Format(f.toDate(), QStringLiteral("dd/mm/yyyy"));
    case Tipo::DataHora: return Format(f.toDateTime(), QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    case Tipo::Hora: return Format(f.toTime(), QStringLiteral("hh:nn:ss"));
    case Tipo::Moeda:
    case Tipo::Duplo: {
        // Two places at least, the four of the amount when it has them (prices, litres).
        const kvt::Currency v = f.toCurrency();
        // 12.5 equals its rounding to two places and shows as 12,50; 1.2345 does not, so it shows
        // as 1,2345.
        return Format(v, v.round(2) == v ? QStringLiteral("###,###,##0.00") : QStringLiteral("###,###,##0.00##"));
    }
    default: return f.toString();
    }
}

}  // namespace

void super_consulta::mostra(const QString& sql, const kvt::db::Params& params)
{
    const kvt::db::Recordset rs = gConexao->AbreRecordset(sql, params);
    // Returns before the grid is touched, so the former result stays on screen.
    if (rs.failed()) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbExclamation, QStringLiteral("Erro de Consulta"));
        return;
    }
    // Headings: the columns as the table declares them (the engine answers its own spelling).
    QStringList nomes = rs.fieldNames();
    // Runs parallel to nomes; null marks a result column that the table does not declare.
    std::vector<const kvt::records::Coluna*> colunas(size_t(nomes.size()), nullptr);
    if (const kvt::records::Tabela* t = TabelaDeclarada(cbo_tabela->currentText()))
        for (int i = 0; i < nomes.size(); ++i)
            if (const kvt::records::Coluna* c = t->coluna(nomes[i])) {
                nomes[i] = c->nome;
                colunas[size_t(i)] = c;
            }
    std::vector<QString> textos;
    // Cells are stored row by row: counted from 0, row 2, column 1 of three columns is textos[7].
    // The casts come before the product, so it is computed in size_t and not in int.
    textos.reserve(size_t(rs.count()) * size_t(nomes.size()));
    for (int r = 0; r < rs.count(); ++r)
        for (int c = 0; c < nomes.size(); ++c) textos.push_back(celulaConsulta(rs.at(r, c), colunas[size_t(c)]));
    // The old rows go before the column count changes, so no cell of the former result stays under
    // the new headings.
    grid_consulta->setRowCount(0);
    grid_consulta->setColumnCount(int(nomes.size()));
    grid_consulta->setHorizontalHeaderLabels(nomes);
    kvt::shell::EncheGradePesquisa(grid_consulta, {}, rs.count(), textos);
}

void super_consulta::avanca(QComboBox* lista, QWidget* proximo)
{
    // The list's own handling of the key takes the choice (and fills what depends on it) before
    // the focus moves on.
    lista->hidePopup();
    // Becomes null if the widget is deleted before the queued call runs. Queuing lets the current
    // key be handled to its end first.
    QPointer<QWidget> destino(proximo);
    QMetaObject::invokeMethod(
        this, [destino] { if (destino) destino->setFocus(); }, Qt::QueuedConnection);
}

namespace {
void abreLista(QComboBox* lista)
{
    // The field list is empty until a table is chosen, and an empty popup is not opened.
    if (lista->count() > 0 && !lista->view()->isVisible()) lista->showPopup();
}
}  // namespace

void super_consulta::cbo_tabela_GotFocus() { abreLista(cbo_tabela); }
void super_consulta::cbo_campo_GotFocus() { abreLista(cbo_campo); }
void super_consulta::cbo_operador_GotFocus() { abreLista(cbo_operador); }

void super_consulta::cbo_tabela_KeyPress(int& keyAscii)
{
    // 13 is Enter. It is not zeroed here, so the box can still act on it before the queued focus
    // change.
    if (keyAscii == 13) avanca(cbo_tabela, cbo_campo);
}

void super_consulta::cbo_campo_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) avanca(cbo_campo, cbo_operador);
}

void super_consulta::cbo_operador_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) avanca(cbo_operador, txt_condicao);
}

void super_consulta::txt_condicao_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    // Enter is used up here and stands for a click on Ok.
    keyAscii = 0;
    cmd_ok_Click();
}

void super_consulta::grid_consulta_KeyDown(int& keyCode, int)
{
    // Carries the fact from this key-down to the key press of the same stroke, which follows it.
    if (kvt::shell::AndaGradePeloTeclado(grid_consulta, keyCode)) teclaDaGrade_ = true;
}

void super_consulta::grid_consulta_KeyPress(int& keyAscii)
{
    // The digit of a keypad key that walked the grid types nothing.
    if (teclaDaGrade_) keyAscii = 0;
    // Cleared at each key press, so one walking key swallows at most one character.
    teclaDaGrade_ = false;
}

void super_consulta::cmd_sair_Click()
{
    kvt::shell::EventWiring::of(this)->unloadMe();
}
