/*
 * Exports the rows of one table to a database file on a chosen drive and imports such a file back,
 * both narrowed by a field, an operator and a value. Picking a table sets catalogo_, the catalog
 * entry that the field list, grid, export and import all work from, so it has to come first.
 * MontaCondicao turns the selection into SQL with bound parameters for the engine it will run on.
 * The grid keeps its query and parameters to fetch further pages on scrolling. Export builds the
 * file on C: and then copies it; import reads the file's rows into memory before CarregaTabela
 * touches the table.
 */
#include "fiscal_reports/exporta_importa.h"

#include "fiscal_reports/carga_tabela.h"

#include "platform/paths.h"
#include "platform/ui.h"
#include "records/schema.h"
#include "shell/event_wiring.h"
#include "shell/kvt_datas.h"
#include "shell/kvt_grade.h"
#include "shell/kvt_pesquisa.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace kvt::fiscal_reports {

using kvt::db::CatalogTable;
using kvt::db::ColumnType;

namespace {

const QString kAtencao = QStringLiteral("Atenção!");
// Receives the source and destination paths when the export is meant for the program's own drive.
const QString kTransfere = QStringLiteral("c:\\transfere.ini");

QString aspas(const QString& nome) { return NomeEntreAspas(nome); }

// A table's name as the declarations write it ("Contas_Pagar"), else as the database holds it.
QString nomeDeclarado(const QString& fisico)
{
    if (const kvt::records::Tabela* t = kvt::records::tabelaPorNome(fisico)) {
        if (t->nome.compare(fisico, Qt::CaseInsensitive) == 0) return t->nome;
        for (const QString& c : t->opcoes.copias)
            if (c.compare(fisico, Qt::CaseInsensitive) == 0) return c;
    }
    return fisico;
}

QString colunaDeclarada(const QString& tabela, const QString& fisica) { return ColunaDeclarada(tabela, fisica); }

// A table name that can name a file in a drive's root: no folder, drive or wildcard in it.
bool nomeArquivoValido(const QString& nome)
{
    // Static, so the expression is compiled once. "Contas_Pagar" passes, while "a:b" or "x*" is
    // turned away.
    static const QRegularExpression proibidos(QStringLiteral(R"([\\/:*?"<>|])"));
    return !nome.trimmed().isEmpty() && !nome.contains(proibidos) && nome != u"." && nome != u"..";
}

// The column type of the exchange file: a time stamp travels as a date, a numeric as currency.
QString tipoArquivo(const kvt::db::CatalogColumn& c)
{
    switch (c.type) {
    case ColumnType::Integer: return QStringLiteral("INTEGER");
    case ColumnType::Text: return QStringLiteral("TEXT");
    case ColumnType::Numeric: return QStringLiteral("CURRENCY");
    case ColumnType::Double: return QStringLiteral("DOUBLE");
    case ColumnType::Date:
    case ColumnType::DateTime: return QStringLiteral("DATE");
    case ColumnType::Time: return QStringLiteral("TIME");
    case ColumnType::Other: break;
    }
    // Only a column of type Other gets here: it keeps the type text the database declares, or TEXT
    // when there is none.
    return c.declared.isEmpty() ? QStringLiteral("TEXT") : c.declared;
}

// Opens an exchange file in one of two ways: cria true creates it if needed and allows writing,
// for the export; cria false opens an existing file for reading only, for the import.
bool abreArquivo(kvt::db::cConexao& con, const QString& caminho, bool cria)
{
    kvt::db::ConnectionSettings s;
    s.kind = QStringLiteral("ACCESS");
    s.file = caminho;
    s.createIfMissing = cria;
    s.readOnly = !cria;
    return con.Conecta(s);
}

// The file leaves in one piece: no journal beside it, so the file copied alone carries it all.
bool fechaArquivo(kvt::db::cConexao& con)
{
    // Makes a second call harmless: cmd_exporta_dados_Click may close the file and then close it
    // again through its failure path.
    if (!con.conectado()) return true;
    // A transaction still open means the work did not finish, so it is rolled back. It also has to
    // end before the journal mode can change.
    if (con.emTransacao()) con.CancelaTransacao();
    bool ok = true;
    if (!con.settings().readOnly)
        ok = con.ExecutaEscalar(QStringLiteral("PRAGMA journal_mode=DELETE")).toString().compare(u"delete", Qt::CaseInsensitive) == 0;
    con.Desconecta();
    return ok;
}


}  // namespace

QStringList OperadoresExportaImporta() { return OperadoresPesquisa(); }

// Turns a field, operator and typed value into a SQL condition with the value bound as a
// parameter. An unknown field, a bad date or a refused search condition returns early, before
// valida is set, so callers must test valida before using sql.
CondicaoTabela MontaCondicao(const CatalogTable& tabela, const QString& campo, const QString& operador,
                             const QString& valor, kvt::db::Engine engine)
{
    CondicaoTabela c;
    QString nome = campo;
    // The field list shows names with spaces in brackets, and the catalog knows them without:
    // "[Numero do Documento]" is looked up as "Numero do Documento".
    if (nome.startsWith(u'[') && nome.endsWith(u']') && nome.size() >= 2) nome = nome.mid(1, nome.size() - 2);
    const kvt::db::CatalogColumn* coluna = tabela.column(nome);
    if (!coluna) return c;
    // Text is the starting assumption, and it also stands for columns of type Other.
    int tipo = adVarWChar;
    QString v = valor;
    switch (coluna->type) {
    case ColumnType::Integer: tipo = adInteger; break;
    case ColumnType::Numeric: tipo = adCurrency; break;
    case ColumnType::Double: tipo = adDouble; break;
    case ColumnType::Date:
    case ColumnType::DateTime:
        tipo = coluna->type == ColumnType::Date ? adDBDate : adDBTimeStamp;
        // FormataData throws on text it cannot read as a date; that becomes an invalid condition
        // instead of an exception leaving a click handler.
        try {
            v = FormataData(valor.trimmed());   // "050309" is a date as the date boxes take it
        } catch (const std::exception&) {
            return c;
        }
        break;
    case ColumnType::Time: tipo = adDBTime; break;
    case ColumnType::Text:
    case ColumnType::Other: break;
    }
    const CondicaoPesquisa p = MontaCondicaoPesquisa(coluna->name, tipo, operador, v);
    if (!p.valida) return c;
    c.sql = p.sql;
    c.params = p.parametros;
    c.valida = true;
    // A time stamp is compared by its day, as the date typed names a day.
    if (coluna->type == ColumnType::DateTime && OperadorSql(operador) != u"LIKE") {
        // The condition built above is expected to begin with the column in brackets; the
        // replacement below depends on it.
        const QString col = u'[' + coluna->name + u']';
        const QString dia = engine == kvt::db::Engine::PostgreSQL ? QStringLiteral("CAST(%1 AS DATE)").arg(col)
                                                                  : QStringLiteral("date(%1)").arg(col);
        // Swaps the leading column for its day expression and keeps the rest. For a column
        // Emissao, "[Emissao] = ?" loses its first 9 characters and becomes "date([Emissao]) = ?".
        // LIKE conditions do not come here and keep the bare column.
        c.sql = dia + c.sql.mid(col.size());
    }
    return c;
}

// Builds the form in code, with no database access: the lists are filled on activation and the
// grid once a table is picked.
exporta_importa::exporta_importa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("exporta_importa"));
    setWindowTitle(QStringLiteral("Exporta / Importa Dados do/para Kavetra Varneto"));
    // Object names match the member names, so the widgets can be found by name.
    auto nomeia = [](QWidget* w, const char* n) { w->setObjectName(QString::fromLatin1(n)); };
    auto rotulo = [this](const QString& texto, QWidget* buddy) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(buddy);
        return l;
    };

    frmTabela = new QGroupBox(this);
    nomeia(frmTabela, "frmTabela");
    cbo_tabela = new QComboBox(frmTabela);
    nomeia(cbo_tabela, "cbo_tabela");
    auto* lt = new QHBoxLayout(frmTabela);
    lt->addWidget(rotulo(QStringLiteral("&Tabelas"), cbo_tabela));
    lt->addWidget(cbo_tabela, 1);

    FrmSelecionar = new QGroupBox(QStringLiteral("S&elecionar por..."), this);
    nomeia(FrmSelecionar, "FrmSelecionar");
    cbo_campo = new QComboBox(FrmSelecionar);
    nomeia(cbo_campo, "cbo_campo");
    cbo_operador = new QComboBox(FrmSelecionar);
    nomeia(cbo_operador, "cbo_operador");
    txt_condicao = new QLineEdit(FrmSelecionar);
    nomeia(txt_condicao, "txt_condicao");
    cboUnidadeSecundaria = new QComboBox(this);
    nomeia(cboUnidadeSecundaria, "cboUnidadeSecundaria");
    auto* ls = new QGridLayout(FrmSelecionar);
    ls->addWidget(rotulo(QStringLiteral("&Campo"), cbo_campo), 0, 0);
    ls->addWidget(rotulo(QStringLiteral("O&perador"), cbo_operador), 0, 1);
    ls->addWidget(rotulo(QStringLiteral("Co&ndição"), txt_condicao), 0, 2);
    ls->addWidget(cbo_campo, 1, 0);
    ls->addWidget(cbo_operador, 1, 1);
    ls->addWidget(txt_condicao, 1, 2);
    // The lists are filled after the first show: wide enough from the start for a field name
    // ("[Numero do Documento]") and the longest operator.
    cbo_campo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The width is counted in characters: "[Numero do Documento]" has 21, so 24 leaves a little
    // room.
    cbo_campo->setMinimumContentsLength(24);
    cbo_operador->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbo_operador->setMinimumContentsLength(12);
    ls->setColumnStretch(2, 1);

    TDBGrid1 = new QTableWidget(this);
    nomeia(TDBGrid1, "TDBGrid1");
    // The grid only shows data; changes reach the table through the import.
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    kvt::shell::PreparaGrade(TDBGrid1);

    cmd_ok = new QPushButton(QStringLiteral("&Ok"), this);
    nomeia(cmd_ok, "cmd_ok");
    cmd_exporta_dados = new QPushButton(QStringLiteral("Exporta &Dados"), this);
    nomeia(cmd_exporta_dados, "cmd_exporta_dados");
    cmd_importa_dados = new QPushButton(QStringLiteral("&Importa Dados"), this);
    nomeia(cmd_importa_dados, "cmd_importa_dados");
    cmd_sair = new QPushButton(QStringLiteral("&Sair"), this);
    nomeia(cmd_sair, "cmd_sair");

    auto* unidade = new QHBoxLayout();
    unidade->addWidget(rotulo(QStringLiteral("&Unidade secundário"), cboUnidadeSecundaria));
    unidade->addWidget(cboUnidadeSecundaria);
    unidade->addStretch();
    auto* botoes = new QHBoxLayout();
    botoes->addStretch();
    for (QPushButton* b : {cmd_ok, cmd_exporta_dados, cmd_importa_dados, cmd_sair}) botoes->addWidget(b);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(frmTabela);
    coluna->addWidget(FrmSelecionar);
    coluna->addLayout(unidade);
    coluna->addWidget(TDBGrid1, 1);
    coluna->addLayout(botoes);
    resize(760, 520);
    // The next page when the grid is scrolled to its last row.
    connect(TDBGrid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int valor) {
        // gradeCompleta_ stops the fetching once the last page has come; without it every visit to
        // the bottom would query again.
        if (valor >= TDBGrid1->verticalScrollBar()->maximum() && !gradeCompleta_) CarregaPagina();
    });

    auto* ev = new kvt::shell::EventWiring(this);
    // The handlers take the key by reference, so they can change it for the caller, as
    // txt_condicao_KeyPress does.
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .click(cbo_tabela, [this] { cbo_tabela_Click(); }, kvt::shell::ComboClick::User)
        .keyPress(cbo_tabela, [this](int& k) { cbo_tabela_KeyPress(k); })
        .keyPress(cbo_campo, [this](int& k) { cbo_campo_KeyPress(k); })
        .keyPress(cbo_operador, [this](int& k) { cbo_operador_KeyPress(k); })
        .keyPress(txt_condicao, [this](int& k) { txt_condicao_KeyPress(k); })
        .keyDown(TDBGrid1, [this](int& k, int s) { TDBGrid1_KeyDown(k, s); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_exporta_dados, [this] { cmd_exporta_dados_Click(); })
        .click(cmd_importa_dados, [this] { cmd_importa_dados_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); });
}

exporta_importa::~exporta_importa() = default;

void exporta_importa::Form_Load() { CentralizaForm(this); }

// Runs on each activation, not only the first, so tables and drives are read afresh each time. The
// operator is reset to none and the user has to pick it again.
void exporta_importa::Form_Activate()
{
    unsetCursor();
    CarregaTabelas();
    CarregaOperadores(cbo_operador);
    cbo_operador->setCurrentIndex(-1);
    CarregaUnidades();
    cbo_tabela->setFocus();
}

void exporta_importa::CarregaTabelas()
{
    // Clearing the list loses the choice, so its text is kept and looked up again afterwards.
    const QString escolhida = cbo_tabela->currentText();
    cbo_tabela->clear();
    if (!gConexao) return;
    // The user sees the declared name, while the item's data carries the physical one that
    // cbo_tabela_Click needs for the catalog.
    for (const QString& t : gConexao->catalogTables()) cbo_tabela->addItem(nomeDeclarado(t), t);
    // findText gives -1 for a table that is gone, which leaves nothing selected.
    cbo_tabela->setCurrentIndex(escolhida.isEmpty() ? -1 : cbo_tabela->findText(escolhida));
}

// The drives of the installation: every drive letter with its folder under the root.
void exporta_importa::CarregaUnidades()
{
    cboUnidadeSecundaria->clear();
    const QDir raiz(kvt::paths::root());
    QStringList letras;
    for (const QString& p : raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Only one-letter folder names count as drives: "c" becomes "C:", while "dados" is
        // ignored. toLatin1 yields 0 for letters outside Latin-1, which cannot be drive letters.
        if (p.size() == 1 && p[0].isLetter() && p[0].toLatin1() != 0) letras << p.toUpper() + u':';
    }
    letras.sort();
    // Where the file system tells case apart, folders "c" and "C" would both give "C:"; one entry
    // is kept.
    letras.removeDuplicates();
    cboUnidadeSecundaria->addItems(letras);
    if (!letras.isEmpty()) cboUnidadeSecundaria->setCurrentIndex(0);
}

// Empty until a table has been picked, and again after cmd_sair_Click resets the catalog entry.
QString exporta_importa::NomeTabela() const { return catalogo_.exists() ? nomeDeclarado(catalogo_.name) : QString(); }

void exporta_importa::cbo_tabela_Click()
{
    if (cbo_tabela->currentIndex() < 0 || !gConexao) return;
    // Everything below reads catalogo_, so it is replaced before the fields and the grid are
    // refreshed.
    catalogo_ = gConexao->catalogTable(cbo_tabela->currentData().toString());
    // Also leaves no field selected, so SelecionaRegistros below runs without a condition and a
    // value typed for the previous table does not filter the new one.
    CarregaCampos();
    TDBGrid1->setWindowTitle(NomeTabela());
    TDBGrid1->setToolTip(NomeTabela());
    SelecionaRegistros();
}

void exporta_importa::CarregaCampos()
{
    cbo_campo->clear();
    nomesColunas_.clear();
    for (const kvt::db::CatalogColumn& c : catalogo_.columns) {
        const QString nome = colunaDeclarada(catalogo_.name, c.name);
        // Plain names, without the brackets that the combo adds to names with a space.
        nomesColunas_ << nome;
        cbo_campo->addItem(nome.contains(u' ') ? u'[' + nome + u']' : nome);
    }
    cbo_campo->setCurrentIndex(-1);
}

void exporta_importa::cbo_tabela_KeyPress(int& keyAscii)
{
    // 13 is the Enter key. It walks from table to field, operator and value, and in the value box
    // it presses Ok.
    if (keyAscii == 13) cbo_campo->setFocus();
}

void exporta_importa::cbo_campo_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) cbo_operador->setFocus();
}

void exporta_importa::cbo_operador_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) txt_condicao->setFocus();
}

void exporta_importa::txt_condicao_KeyPress(int& keyAscii)
{
    if (keyAscii != 13) return;
    // The key is zeroed before the click, so the caller sees it as already used.
    keyAscii = 0;
    kvt::shell::clickByKey(cmd_ok);
}

void exporta_importa::TDBGrid1_KeyDown(int& keyCode, int) { kvt::shell::AndaGradePeloTeclado(TDBGrid1, keyCode); }

// Checks in the order the form is filled and stops at the first gap, putting the focus there.
// Search, export and import all start with it, so none of them runs without a condition.
bool exporta_importa::ValidaCampos()
{
    auto falha = [](QWidget* w, const QString& texto) {
        kvt::ui::MsgBox(texto, kvt::ui::vbInformation, kAtencao);
        w->setFocus();
        return false;
    };
    if (cbo_tabela->currentIndex() < 0 || !catalogo_.exists()) return falha(cbo_tabela, QStringLiteral("Selecione a tabela."));
    if (cbo_campo->currentIndex() < 0) return falha(cbo_campo, QStringLiteral("Informe o campo a ser testado."));
    if (cbo_operador->currentIndex() < 0) return falha(cbo_operador, QStringLiteral("Informe o operando a ser testado."));
    if (txt_condicao->text().isEmpty()) return falha(txt_condicao, QStringLiteral("Informe a condição testada."));
    return true;
}

// The selection as a bound condition; a value the field cannot hold is told under the title.
bool exporta_importa::Condicao(CondicaoTabela& c, const QString& titulo)
{
    // The condition is built for the engine of the main connection. A query on an exchange file
    // needs its own, as ImportaDados shows.
    c = MontaCondicao(catalogo_, cbo_campo->currentText(), cbo_operador->currentText(), txt_condicao->text(),
                      gConexao->engine());
    if (c.valida) return true;
    kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbExclamation, titulo);
    txt_condicao->setFocus();
    return false;
}

// Fills the grid with the chosen table's rows; with the selection filled in, only those that meet
// it. The rows come a page at a time, in the order of the table's key.
bool exporta_importa::SelecionaRegistros()
{
    QString sql = QStringLiteral("SELECT * FROM ") + aspas(catalogo_.name);
    kvt::db::Params params;
    // An incomplete selection is no error here: the grid simply shows the whole table, as it does
    // right after one is picked.
    if (cbo_campo->currentIndex() >= 0 && cbo_operador->currentIndex() >= 0 && !txt_condicao->text().isEmpty()) {
        CondicaoTabela c;
        if (!Condicao(c, QStringLiteral("Erro de Consulta"))) return false;
        sql += QStringLiteral(" WHERE ") + c.sql;
        params = c.params;
    }
    QStringList ordem;
    for (const kvt::db::CatalogIndex& i : catalogo_.indexes)
        if (i.primary)
            for (const QString& c : i.columns) ordem << aspas(c);
    // Paging by offset needs a repeatable order, or rows could show twice or be missed between
    // pages. Without a primary key all columns are used by position: three columns give "ORDER BY
    // 1, 2, 3".
    if (ordem.isEmpty())
        for (int k = 1; k <= int(catalogo_.columns.size()); ++k) ordem << QString::number(k);
    if (!ordem.isEmpty()) sql += QStringLiteral(" ORDER BY ") + ordem.join(QStringLiteral(", "));
    // The page size goes into a copy, because params is kept without it for CarregaPagina to
    // complete.
    kvt::db::Params pagina = params;
    pagina.push_back(kLinhasPorPagina);
    const kvt::db::Recordset rs = gConexao->AbreRecordset(sql + QStringLiteral(" LIMIT ? OFFSET 0"), pagina);
    if (rs.failed()) {
        kvt::ui::MsgBox(QStringLiteral("Condição inválida."), kvt::ui::vbExclamation, QStringLiteral("Erro de Consulta"));
        return false;
    }
    // The query is stored only after it has run, so a failed search leaves the former grid and its
    // paging untouched.
    consultaGrade_ = sql;
    parametrosGrade_ = params;
    TDBGrid1->clear();
    const QStringList campos = rs.fieldNames();
    TDBGrid1->setColumnCount(int(campos.size()));
    QStringList titulos;
    // Titles show the declared names, though the records come under the physical ones.
    for (const QString& f : campos) titulos << colunaDeclarada(catalogo_.name, f);
    TDBGrid1->setHorizontalHeaderLabels(titulos);
    TDBGrid1->setRowCount(0);
    MostraPagina(rs);
    kvt::shell::AjustaGrade(TDBGrid1);
    return true;
}

// Appends one page below the rows already in the grid. It serves both the first page, when the
// grid has just been emptied, and those fetched on scrolling.
void exporta_importa::MostraPagina(const kvt::db::Recordset& rs)
{
    // A page that is not full is the last. When the total is an exact multiple of the page size,
    // one more query returns no rows and sets the flag then.
    gradeCompleta_ = rs.count() < kLinhasPorPagina;
    const int inicio = TDBGrid1->rowCount();
    // Taking the smaller count keeps items inside the grid and reads inside the record, should the
    // table's columns change between two pages.
    const int colunas = std::min(TDBGrid1->columnCount(), int(rs.fieldNames().size()));
    TDBGrid1->setRowCount(inicio + rs.count());
    for (int r = 0; r < rs.count(); ++r)
        for (int k = 0; k < colunas; ++k) TDBGrid1->setItem(inicio + r, k, new QTableWidgetItem(rs.at(r, k).toString()));
}

// Fetches the page after the last row shown. Having nothing more to fetch counts as success.
bool exporta_importa::CarregaPagina()
{
    if (gradeCompleta_ || consultaGrade_.isEmpty()) return true;
    kvt::db::Params params = parametrosGrade_;
    params.push_back(kLinhasPorPagina);
    // The rows already shown are the offset, so no page number is kept. These two values must
    // follow the condition's own, in the order of the placeholders.
    params.push_back(TDBGrid1->rowCount());
    const kvt::db::Recordset rs = gConexao->AbreRecordset(consultaGrade_ + QStringLiteral(" LIMIT ? OFFSET ?"), params);
    if (rs.failed()) {
        // Stops further attempts, or each scroll to the bottom would repeat the failing query.
        gradeCompleta_ = true;
        return false;
    }
    MostraPagina(rs);
    return true;
}

void exporta_importa::cmd_ok_Click()
{
    if (!ValidaCampos()) return;
    // The focus moves to the grid only on success; after an invalid condition it stays on the
    // value box.
    if (SelecionaRegistros()) TDBGrid1->setFocus();
}

void exporta_importa::cmd_exporta_dados_Click()
{
    if (!ValidaCampos()) return;
    const QString tabela = NomeTabela();
    // The name follows the table: Contas_Pagar gives "C:\Contas_Pagar.MDB". ImportaDados looks for
    // the same name on the drive picked there.
    const QString caminho = QStringLiteral("C:\\") + tabela + QStringLiteral(".MDB");
    auto semSucesso = [&] {
        kvt::ui::MsgBox(QStringLiteral("Erro ao Criar o Banco de Dados: ") + caminho, kvt::ui::vbInformation,
                        QStringLiteral("Operação sem sucesso!"));
    };
    if (!nomeArquivoValido(tabela)) {
        semSucesso();
        return;
    }
    CondicaoTabela cond;
    if (!Condicao(cond, QStringLiteral("Erro de Consulta"))) return;
    if (kvt::ui::MsgBox(QStringLiteral("Deseja Realmente Criar o Banco de Dados: ") + caminho,
                        kvt::ui::vbYesNo | kvt::ui::vbDefaultButton2 | kvt::ui::vbQuestion,
                        QStringLiteral("Criação de Banco de Dados!")) != kvt::ui::vbYes)
        return;
    const QString local = kvt::paths::toLocal(caminho);
    kvt::paths::makeFolder(QStringLiteral("C:\\"));
    // The export has to start from an empty file; in an older one the CREATE TABLE would meet the
    // table already there.
    if (QFileInfo::exists(local) && !QFile::remove(local)) {
        semSucesso();
        return;
    }

    // The file holds the table, its columns and, from two indexes on, its indexes; then the rows.
    QString falhaTexto, falhaTitulo;
    {
        // Lives in its own block so that the connection is gone before the file is removed or
        // copied below.
        kvt::db::cConexao arquivo;
        // Only notes the failure and closes the file. The message waits until after the block,
        // where a non-empty falhaTexto marks the export as failed.
        auto falha = [&](const QString& texto, const QString& titulo) {
            falhaTexto = texto;
            falhaTitulo = titulo;
            fechaArquivo(arquivo);
        };
        QStringList defs, colunas;
        std::vector<ColumnType> tipos;
        for (const kvt::db::CatalogColumn& c : catalogo_.columns) {
            // The new table gets the declared names, while colunas keeps the physical ones used to
            // read the rows.
            defs << aspas(colunaDeclarada(catalogo_.name, c.name)) + u' ' + tipoArquivo(c);
            colunas << c.name;
            tipos.push_back(c.type);
        }
        if (!abreArquivo(arquivo, caminho, true)) {
            falha(QStringLiteral("Erro ao Criar o Banco de Dados: ") + caminho, QStringLiteral("CriaBancoDados"));
        } else if (arquivo.ExecutaSQL(QStringLiteral("CREATE TABLE ") + aspas(tabela) + QStringLiteral(" (") +
                                      defs.join(QStringLiteral(", ")) + u')') < 0) {
            falha(QStringLiteral("Erro ao Criar a tabela: ") + tabela, QStringLiteral("CriaTabela"));
        } else {
            // A failed index does not stop the loop, but one is enough to give up the export.
            bool indices = true;
            if (catalogo_.indexes.size() >= 2)
                for (const kvt::db::CatalogIndex& i : catalogo_.indexes) {
                    QStringList cols;
                    for (const QString& c : i.columns) cols << aspas(c);
                    if (arquivo.ExecutaSQL(QStringLiteral("CREATE ") + (i.unique ? QStringLiteral("UNIQUE ") : QString()) +
                                           QStringLiteral("INDEX ") + aspas(i.name) + QStringLiteral(" ON ") +
                                           aspas(tabela) + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
                                           u')') < 0)
                        indices = false;
                }
            if (!indices) {
                falha(QStringLiteral("Erro ao criar campos da tabela!"), QStringLiteral("CriaCampos"));
            } else {
                // Uses the condition approved before the question, so editing is not read again
                // here. Unlike the grid, the query has no LIMIT and takes every matching row.
                const kvt::db::Recordset rs = gConexao->AbreRecordset(
                    QStringLiteral("SELECT * FROM ") + aspas(catalogo_.name) + QStringLiteral(" WHERE ") + cond.sql,
                    cond.params);
                std::vector<int> indicesCampos;
                for (const QString& c : colunas) indicesCampos.push_back(rs.index(c));
                bool ok = !rs.failed();
                if (ok) {
                    // All rows go in under one transaction, confirmed only if every batch
                    // succeeded.
                    kvt::db::Transacao t(arquivo);
                    ok = t.aberta();
                    // Rows are inserted in groups sized by the number of columns. With a group of
                    // 100 and 250 rows, the loop writes 100, 100 and 50.
                    const int lote = LinhasPorInsert(int(colunas.size()));
                    for (int r = 0; ok && r < rs.count(); r += lote) {
                        const int n = std::min(lote, rs.count() - r);
                        kvt::db::Params valores;
                        for (int k = 0; k < n; ++k) ValoresLinha(rs, r + k, indicesCampos, tipos, valores);
                        // The insert must report exactly n rows; a smaller count is treated as a
                        // failure like an error is.
                        ok = arquivo.ExecutaSQL(InsertLinhas(tabela, colunas, n), valores) == n;
                    }
                    ok = ok && t.Confirma();
                }
                if (!ok) falha(QStringLiteral("Erro ao gravar dados!"), QStringLiteral("ExportaDados"));
                else if (!fechaArquivo(arquivo))
                    falha(QStringLiteral("Erro ao gravar dados!"), QStringLiteral("ExportaDados"));
            }
        }
    }
    if (!falhaTexto.isEmpty()) {
        // A file that failed half-way is never left to be carried as an export.
        QFile::remove(local);
        kvt::ui::MsgBox(falhaTexto, kvt::ui::vbInformation, falhaTitulo);
        return;
    }

    // CopiaUnidadeSecundaria
    const QString unidade = cboUnidadeSecundaria->currentText();
    // Replaces the drive and keeps the rest: mid(2) of "C:\Contas_Pagar.MDB" is
    // "\Contas_Pagar.MDB", which with "A:" gives "A:\Contas_Pagar.MDB".
    const QString destino = unidade + caminho.mid(2);
    // For the drive the program runs from, nothing is copied here: both paths are written to the
    // ini file, the export stays where it was built and the program ends.
    if (unidade.compare(gDrive.left(2), Qt::CaseInsensitive) == 0) {
        kvt::ui::MsgBox(QStringLiteral("Para que esta operação seja efetuada com sucesso,\neste programa será finalizado automaticamente."),
                        kvt::ui::vbInformation, kAtencao);
        GravaIni(QStringLiteral("ARQUIVOS"), QStringLiteral("Origem"), caminho, kTransfere);
        GravaIni(QStringLiteral("ARQUIVOS"), QStringLiteral("Destino"), destino, kTransfere);
        kvt::shell::EncerraPrograma();
        return;
    }
    const QString localDestino = kvt::paths::toLocal(destino);
    const QString parcial = localDestino + QStringLiteral(".tmp");
    // QFile::copy does not overwrite, so a leftover from an earlier attempt would make the copy
    // fail.
    QFile::remove(parcial);
    // Copied under a passing name and renamed, so a failed copy leaves no file to be taken for the export.
    const bool copiou = unidade.size() == 2 && QFileInfo(QFileInfo(localDestino).absolutePath()).isDir() &&
                        QFile::copy(local, parcial) && (!QFileInfo::exists(localDestino) || QFile::remove(localDestino)) &&
                        QFile::rename(parcial, localDestino);
    // The conditions run left to right and stop at the first that fails: a drive chosen, its
    // folder present, the copy made, the old target removed and the rename done. QFile::rename
    // does not replace an existing file, hence the removal before it.
    if (!copiou) {
        QFile::remove(parcial);
        kvt::ui::MsgBox(QStringLiteral("Erro ao Criar o Banco de Dados: ") + destino, kvt::ui::vbInformation,
                        QStringLiteral("Operação sem sucesso!"));
        return;
    }
    QFile::remove(local);
    kvt::ui::MsgBox(QStringLiteral("O banco de dados foi criado com sucesso!"), kvt::ui::vbExclamation,
                    QStringLiteral("Banco de Dados Criado!"));
}

// The condition is required for the import as well: it picks the rows taken from the file and, if
// replacing, those deleted from the table.
void exporta_importa::cmd_importa_dados_Click()
{
    if (!ValidaCampos()) return;
    ImportaDados();
}

void exporta_importa::ImportaDados()
{
    const QString tabela = NomeTabela();
    // The file is looked for in the root of the chosen drive, under the name the export gives it.
    const QString origem = cboUnidadeSecundaria->currentText() + u'\\' + tabela + QStringLiteral(".MDB");
    auto erro = [] {
        kvt::ui::MsgBox(QStringLiteral("Erro ao gravar dados!"), kvt::ui::vbInformation, QStringLiteral("ImportaDados"));
    };
    // The system's own tables (users, menus, rights, parameters, audit) take no file's rows.
    if (!TabelaImportavel(tabela) || !TabelaImportavel(catalogo_.name)) {
        kvt::ui::MsgBox(QStringLiteral("A tabela ") + tabela + QStringLiteral(" não recebe dados importados."), kvt::ui::vbExclamation,
                        QStringLiteral("Importação não permitida!"));
        return;
    }
    if (!nomeArquivoValido(tabela) || !QFileInfo(kvt::paths::toLocal(origem)).isFile()) {
        kvt::ui::MsgBox(QStringLiteral("O banco de dados ") + origem + QStringLiteral(" não existe."),
                        kvt::ui::vbInformation, QStringLiteral("Origem Inexistente!"));
        return;
    }
    // Checked against the main connection before the question, as the DELETE further down uses it.
    CondicaoTabela cond;
    if (!Condicao(cond, QStringLiteral("Erro de Consulta"))) return;
    const bool substitui = kvt::ui::MsgBox(QStringLiteral("Deseja substituir os dados já existentes?"),
                                           kvt::ui::vbYesNo | kvt::ui::vbDefaultButton2 | kvt::ui::vbQuestion,
                                           QStringLiteral("Substituição de Dados!")) == kvt::ui::vbYes;

    // The file's rows, read whole before the table is touched.
    QStringList colunas;
    std::vector<ColumnType> tipos;
    kvt::db::Recordset rs;
    {
        // The file is open only inside this block; its rows stay in rs after it closes.
        kvt::db::cConexao arquivo;
        if (!abreArquivo(arquivo, origem, false)) {
            erro();
            return;
        }
        const CatalogTable doArquivo = arquivo.catalogTable(tabela);
        // Only columns present on both sides are loaded, listed in the table's order. Extra
        // columns in the file are ignored.
        for (const kvt::db::CatalogColumn& c : catalogo_.columns)
            if (doArquivo.column(c.name)) {
                colunas << c.name;
                tipos.push_back(c.type);
            }
        // Built a second time because the file's engine may differ from the main one: a time stamp
        // is compared with CAST(... AS DATE) on PostgreSQL and with date(...) elsewhere. The value
        // is still read by the table's own column types. If the file lacks the table, the empty
        // catalog entry makes the condition invalid.
        const CondicaoTabela condArquivo = MontaCondicao(doArquivo.exists() ? catalogo_ : CatalogTable{},
                                                         cbo_campo->currentText(), cbo_operador->currentText(),
                                                         txt_condicao->text(), arquivo.engine());
        if (doArquivo.exists() && condArquivo.valida && !colunas.isEmpty()) {
            QStringList nomes;
            for (const QString& c : colunas) nomes << aspas(c);
            rs = arquivo.AbreRecordset(QStringLiteral("SELECT ") + nomes.join(QStringLiteral(", ")) +
                                           QStringLiteral(" FROM ") + aspas(tabela) + QStringLiteral(" WHERE ") +
                                           condArquivo.sql,
                                       condArquivo.params);
        } else {
            // Marks the set as failed by hand, so a missing table, a bad condition and no common
            // columns all end in the same check as a failed query.
            rs.setFailed(QStringLiteral("tabela"));
        }
        fechaArquivo(arquivo);
    }
    if (rs.failed()) {
        erro();
        return;
    }

    // A table of a company's rows takes only the current company's, and replaces only those.
    const kvt::db::CatalogColumn* empresa = catalogo_.column(kColunaEmpresa);
    // Passing the company number limits the load to its rows; a table without that column passes
    // none. The delete is handed over as a function, so it runs as part of the load and not before
    // it.
    const CargaTabela carga = CarregaTabela(
        *gConexao, catalogo_.name, colunas, tipos, rs,
        substitui ? std::function<bool()>([&] {
            // The company number is added last because its placeholder comes after the
            // condition's. The parentheses keep the condition whole when the company test is
            // joined with AND.
            kvt::db::Params p = cond.params;
            if (empresa) p.push_back(gEmpresa);
            return gConexao->ExecutaSQL(QStringLiteral("DELETE FROM ") + aspas(catalogo_.name) + QStringLiteral(" WHERE (") + cond.sql +
                                            u')' +
                                            (empresa ? QStringLiteral(" AND ") + aspas(empresa->name) + QStringLiteral(" = ?") : QString()),
                                        p) >= 0;
        })
                  : std::function<bool()>(),
        empresa ? std::optional<int>(gEmpresa) : std::nullopt);
    // A refusal has its own explanation, so it is told apart from a plain failure, which gets only
    // the general message.
    if (!carga.recusa.isEmpty()) {
        kvt::ui::MsgBox(carga.recusa + QStringLiteral("\nA tabela ") + tabela + QStringLiteral(" ficou como estava."),
                        kvt::ui::vbExclamation, QStringLiteral("Importação não permitida!"));
        return;
    }
    if (!carga.ok) {
        erro();
        return;
    }
    const QString texto = QStringLiteral("Dados importado com sucesso!") + TextoRegistrosRecusados(carga);
    kvt::ui::MsgBox(texto, kvt::ui::vbInformation, QStringLiteral("Operação Concluída"));
    // Refreshes the grid with the same selection, so the imported rows appear at once.
    SelecionaRegistros();
}

void exporta_importa::cmd_sair_Click()
{
    // Dropping the catalog entry makes ValidaCampos ask for a table again, should the same form be
    // shown later.
    catalogo_ = CatalogTable{};
    kvt::shell::EventWiring::of(this)->unloadMe();
}

}  // namespace kvt::fiscal_reports
