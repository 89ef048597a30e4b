#include "fiscal/importa_exporta_mapa_resumo.h"

#include "platform/db/conexao.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "shell/kvt_caixa_valor.h"
#include "shell/event_wiring.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_sql.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <vector>

namespace kvt::fiscal {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTabela = QStringLiteral("Mapa_Resumo");

// A column of the diskette file: its name, its type there and the sheet's column it carries.
// Isentas travels under another name; the other members of a sheet do not travel.
struct ColunaArquivo {
    const char* nome;
    const char* tipo;
    const char* coluna;
};

const ColunaArquivo kColunas[] = {
    {"Empresa", "SMALLINT", "Empresa"},
    {"Data", "DATE", "Data"},
    {"Numero", "INTEGER", "Numero"},
    {"ECF Numero", "SMALLINT", "ECF Numero"},
    {"Contagem de Operacao Inicial", "INTEGER", "Contagem de Operacao Inicial"},
    {"Contagem de Operacao Final", "INTEGER", "Contagem de Operacao Final"},
    {"Totalizador Geral Final", "CURRENCY", "Totalizador Geral Final"},
    {"Totalizador Geral Inicial", "CURRENCY", "Totalizador Geral Inicial"},
    {"Cancelamento de Item", "CURRENCY", "Cancelamento de Item"},
    {"Valor Contabil", "CURRENCY", "Valor Contabil"},
    {"Isentas Nao Tributadas", "CURRENCY", "Isentas"},
    {"Substituicao Tributaria", "CURRENCY", "Substituicao Tributaria"},
    {"ICMS 17", "CURRENCY", "ICMS 17"},
    {"Contador de Reducoes Z", "INTEGER", "Contador de Reducoes Z"},
    {"Observacao 1", "VARCHAR(50)", "Observacao 1"},
    {"Observacao 2", "VARCHAR(50)", "Observacao 2"},
};

QString aspas(const QString& nome) { return u'"' + QString(nome).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

QString ddlTabela(const QString& nomeTabela)
{
    QStringList defs;
    for (const auto& c : kColunas) {
        const QString nome = QString::fromLatin1(c.nome);
        QString def = aspas(nome) + u' ' + QString::fromLatin1(c.tipo);
        // The file's texts hold 50 characters; a longer observation is refused, not cut.
        if (def.endsWith(u"(50)")) def += QStringLiteral(" CHECK (length(%1) <= 50)").arg(aspas(nome));
        defs << def;
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(aspas(nomeTabela), defs.join(QStringLiteral(", ")));
}

QString listaColunas()
{
    QStringList nomes;
    for (const auto& c : kColunas) nomes << u'[' + QString::fromLatin1(c.nome) + u']';
    return nomes.join(QStringLiteral(", "));
}

void OperacaoNaoConcluida(const QString& motivo = QString())
{
    QString texto = QStringLiteral("Operação não concluída!");
    if (!motivo.isEmpty()) texto += kCrLf + motivo;
    kvt::ui::MsgBox(texto, kvt::ui::vbInformation, QStringLiteral("Erro no processamento!"));
}

void RegistroNaoGravado()
{
    kvt::ui::MsgBox(QStringLiteral("Registro não foi gravado!"), kvt::ui::vbInformation,
                    QStringLiteral("Duplicidade de Registro!"));
}

void NenhumImportado(const QString& motivo = QString())
{
    QString texto = motivo;
    if (!texto.isEmpty()) texto += kCrLf;
    texto += QStringLiteral("Nenhum registro foi importado.");
    kvt::ui::MsgBox(texto, kvt::ui::vbInformation, QStringLiteral("Erro no processamento!"));
}

// The connection to a diskette file; the file must exist. An import only reads it, so a
// write-protected diskette serves.
bool AbreArquivo(kvt::db::cConexao& con, const QString& caminho, bool somenteLeitura = false)
{
    kvt::db::ConnectionSettings s;
    s.kind = QStringLiteral("ACCESS");
    s.file = caminho;
    s.readOnly = somenteLeitura;
    return con.Conecta(s);
}

// The file leaves in one piece: every row inside it and no journal or WAL beside it, so the file
// copied alone carries the whole export. False when that could not be made sure of.
bool FechaArquivo(kvt::db::cConexao& con)
{
    if (!con.conectado()) return true;
    if (con.emTransacao()) con.CancelaTransacao();
    const QString arquivo = kvt::paths::toLocal(con.settings().file);
    const bool umSo = con.ExecutaEscalar(QStringLiteral("PRAGMA journal_mode=DELETE")).toString().compare(
                          QStringLiteral("delete"), Qt::CaseInsensitive) == 0;
    con.Desconecta();
    if (!umSo) return false;
    for (const char* sufixo : {"-wal", "-shm", "-journal"})
        if (QFileInfo::exists(arquivo + QString::fromLatin1(sufixo))) return false;
    return true;
}

// The diskette folder can take a new file.
bool DisqueteGravavel(const QString& arquivo)
{
    const QFileInfo pasta(QFileInfo(kvt::paths::toLocal(arquivo)).absolutePath());
    return pasta.isDir() && pasta.isWritable();
}

bool ehInteiro(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
        return true;
    default:
        return false;
    }
}

// Whether a field of the file holds what its column's type allows: a whole number within the
// column's range, a real date, an amount within the range of the type, a text within its size.
bool campoValido(const ColunaArquivo& coluna, const kvt::db::Field& campo)
{
    const QString tipo = QString::fromLatin1(coluna.tipo);
    const QVariant& v = campo.variant();
    if (tipo.startsWith(u"VARCHAR")) return campo.isNull() || (v.typeId() == QMetaType::QString && campo.toString().size() <= 50);
    // An empty number reads 0, as it always did; a sheet without its date is no sheet.
    if (campo.isNull()) return tipo != u"DATE";
    if (tipo == u"SMALLINT" || tipo == u"INTEGER") {
        if (!ehInteiro(v)) return false;
        const qint64 n = v.toLongLong();
        return tipo == u"SMALLINT" ? n >= -32768 && n <= 32767 : n >= INT32_MIN && n <= INT32_MAX;
    }
    if (tipo == u"DATE") {
        if (v.typeId() == QMetaType::QDate) return v.toDate().isValid();
        return v.typeId() == QMetaType::QString && campo.toDate().isValid();
    }
    if (tipo == u"CURRENCY") {
        if (ehInteiro(v)) return std::llabs(v.toLongLong()) <= 922337203685477LL;
        if (v.typeId() == QMetaType::Double) return std::isfinite(v.toDouble()) && std::fabs(v.toDouble()) < 922337203685477.0;
        return v.typeId() == QMetaType::QString && Currency::parse(v.toString()).has_value();
    }
    return false;
}

// The counters of a sheet: never negative.
bool ehContador(const ColunaArquivo& coluna)
{
    const QString nome = QString::fromLatin1(coluna.nome);
    return nome == u"Numero" || nome.startsWith(u"Contagem") || nome.startsWith(u"Contador") || nome == u"ECF Numero";
}

// Whether a row of the file may become a sheet: every column as its type allows, the counters not
// negative and the grand total not below the one the day began with.
bool linhaValida(const kvt::db::Recordset& rs, int linha)
{
    for (const auto& c : kColunas) {
        const kvt::db::Field campo = rs.at(linha, QString::fromLatin1(c.nome));
        if (!campoValido(c, campo)) return false;
        if (ehContador(c) && campo.toInt64() < 0) return false;
    }
    return rs.at(linha, QStringLiteral("Totalizador Geral Final")).toCurrency() >=
           rs.at(linha, QStringLiteral("Totalizador Geral Inicial")).toCurrency();
}

// Why the diskette folder cannot take the file, naming the folder as the user knows it and where it is.
QString MotivoDisquete(const QString& arquivo)
{
    const QString pastaWindows = arquivo.left(arquivo.lastIndexOf(u'\\') + 1);
    const QString local = QFileInfo(kvt::paths::toLocal(arquivo)).absolutePath();
    return QFileInfo(local).isDir()
               ? QStringLiteral("Não é possível gravar na pasta %1 (%2).").arg(pastaWindows, local)
               : QStringLiteral("A pasta %1 não existe (%2).").arg(pastaWindows, local);
}

}  // namespace

QStringList ColunasArquivoMapaResumo()
{
    QStringList nomes;
    for (const auto& c : kColunas) nomes << QString::fromLatin1(c.nome);
    return nomes;
}

importa_exporta_mapa_resumo::importa_exporta_mapa_resumo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("importa_exporta_mapa_resumo"));
    setWindowTitle(QStringLiteral("Importa / Exporta dados do Mapa Resumo"));
    optExporta = new QRadioButton(QStringLiteral("Exporta Dados"), this);
    optExporta->setObjectName(QStringLiteral("optExporta"));
    optImporta = new QRadioButton(QStringLiteral("Importa Dados"), this);
    optImporta->setObjectName(QStringLiteral("optImporta"));
    optExporta->setChecked(true);
    msk_data_inicial = kvt::shell::CampoData(this, "msk_data_inicial");
    msk_data_final = kvt::shell::CampoData(this, "msk_data_final");
    cmd_ok = new QPushButton(QStringLiteral("&Ok"), this);
    cmd_ok->setObjectName(QStringLiteral("cmd_ok"));
    cmd_sair = new QPushButton(QStringLiteral("&Sair"), this);
    cmd_sair->setObjectName(QStringLiteral("cmd_sair"));

    auto* opcoes = new QHBoxLayout();
    opcoes->addWidget(optExporta);
    opcoes->addWidget(optImporta);
    auto* grade = new QGridLayout();
    auto* rotuloInicial = new QLabel(QStringLiteral("&Data inicial"), this);
    rotuloInicial->setBuddy(msk_data_inicial);
    auto* rotuloFinal = new QLabel(QStringLiteral("D&ata final"), this);
    rotuloFinal->setBuddy(msk_data_final);
    grade->addWidget(rotuloInicial, 0, 0);
    grade->addWidget(msk_data_inicial, 0, 1);
    grade->addWidget(rotuloFinal, 1, 0);
    grade->addWidget(msk_data_final, 1, 1);
    auto* botoes = new QHBoxLayout();
    botoes->addStretch();
    botoes->addWidget(cmd_ok);
    botoes->addWidget(cmd_sair);
    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(opcoes);
    coluna->addLayout(grade);
    coluna->addLayout(botoes);

    auto* ev = new kvt::shell::EventWiring(this);
    ev->load([this] { Form_Load(); })
        .activate([this] { Form_Activate(); })
        .unload([this](int& cancel) { Form_Unload(cancel); })
        .gotFocus(msk_data_inicial, [this] { msk_data_inicial_GotFocus(); })
        .keyPress(msk_data_inicial, [this](int& k) { msk_data_inicial_KeyPress(k); })
        .gotFocus(msk_data_final, [this] { msk_data_final_GotFocus(); })
        .keyPress(msk_data_final, [this](int& k) { msk_data_final_KeyPress(k); })
        .click(cmd_ok, [this] { cmd_ok_Click(); })
        .click(cmd_sair, [this] { cmd_sair_Click(); });
}

importa_exporta_mapa_resumo::~importa_exporta_mapa_resumo() = default;

cMapaResumo& importa_exporta_mapa_resumo::mapa()
{
    if (!mapa_) mapa_ = std::make_unique<cMapaResumo>();
    return *mapa_;
}

void importa_exporta_mapa_resumo::Form_Load()
{
    CentralizaForm(this);
    const QString dia = gDataDef.toString(QStringLiteral("dd/MM/yyyy"));
    msk_data_inicial->setText(dia);
    msk_data_final->setText(dia);
}

// The screen always comes up with the arrow pointer.
void importa_exporta_mapa_resumo::Form_Activate() { unsetCursor(); }

void importa_exporta_mapa_resumo::msk_data_inicial_GotFocus() { msk_data_inicial->setSelection(0, 5); }

void importa_exporta_mapa_resumo::msk_data_inicial_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) msk_data_final->setFocus();
}

void importa_exporta_mapa_resumo::msk_data_final_GotFocus() { msk_data_final->setSelection(0, 5); }

void importa_exporta_mapa_resumo::msk_data_final_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) cmd_ok->setFocus();
}

bool importa_exporta_mapa_resumo::ValidaCampos()
{
    auto falha = [](QLineEdit* campo, const QString& texto) {
        return kvt::shell::RecusaCampo(texto, campo, QStringLiteral("Atenção!"));
    };
    if (!kvt::shell::DataDoCampo(msk_data_inicial).isValid()) return falha(msk_data_inicial, QStringLiteral("Informe a data inicial."));
    if (!kvt::shell::DataDoCampo(msk_data_final).isValid()) return falha(msk_data_final, QStringLiteral("Informe a data final."));
    if (kvt::shell::DataDoCampo(msk_data_final) < kvt::shell::DataDoCampo(msk_data_inicial))
        return falha(msk_data_final, QStringLiteral("A data final deve ser igual ou maior que ") + msk_data_inicial->text() +
                                         QStringLiteral(" ."));
    return true;
}

bool importa_exporta_mapa_resumo::CriaTabela(const QString& caminho, const QString& nomeTabela)
{
    kvt::db::cConexao arquivo;
    QString erro;
    if (!AbreArquivo(arquivo, caminho)) erro = arquivo.lastError();
    else if (arquivo.ExecutaSQL(ddlTabela(nomeTabela)) < 0) erro = arquivo.lastError();
    FechaArquivo(arquivo);
    if (erro.isEmpty()) return true;
    kvt::ui::MsgBox(erro);
    return false;
}

void importa_exporta_mapa_resumo::cmd_ok_Click()
{
    if (!ValidaCampos()) return;
    try {
        if (optImporta->isChecked()) Importa();
        else Exporta();
    } catch (const std::exception&) {
        OperacaoNaoConcluida();
    }
    cmd_sair->setFocus();
}

void importa_exporta_mapa_resumo::Exporta()
{
    const QDate inicial = kvt::shell::DataDoCampo(msk_data_inicial), final_ = kvt::shell::DataDoCampo(msk_data_final);
    // No diskette (or one that takes no file) is the copy's failure, not the file creation's.
    if (!DisqueteGravavel(kArquivoMapaResumo)) {
        OperacaoNaoConcluida(MotivoDisquete(kArquivoMapaResumo));
        return;
    }
    if (!CriaBancoDados(kArquivoMapaResumo, 4)) return;
    if (!CriaTabela(kArquivoMapaResumo, kTabela)) return;

    cMapaResumo& m = mapa();
    if (!m.LocalizarUltimo(gEmpresa)) return;

    kvt::db::cConexao arquivo;
    if (!AbreArquivo(arquivo, kArquivoMapaResumo)) {
        OperacaoNaoConcluida();
        return;
    }
    const QString insere = QStringLiteral("INSERT INTO Mapa_Resumo (%1) VALUES (%2)")
                               .arg(listaColunas(), QStringList(std::size(kColunas), QStringLiteral("?")).join(u','));
    int gravados = 0;
    int recusados = 0;
    bool gravou;
    {
        // One transaction for the file: the sheets refused are told after it closes.
        kvt::db::Transacao t(arquivo);
        if (!t.aberta()) {
            FechaArquivo(arquivo);
            OperacaoNaoConcluida();
            return;
        }
        // Without a sheet from the initial date on, every sheet is earlier and none is wanted.
        bool achou = m.LocalizarDataInicial(gEmpresa, inicial);
        while (achou) {
            // The walk runs in date order: past the final date no further sheet is wanted.
            if (m.Data > final_) break;
            if (m.Data >= inicial) {
                kvt::db::Params valores;
                for (const auto& c : kColunas) valores.push_back(m.valor(QString::fromLatin1(c.coluna)));
                kvt::db::Passo passo(arquivo);
                if (arquivo.ExecutaSQL(insere, valores) >= 1) ++gravados;
                else ++recusados;
            }
            achou = m.LocalizarProximo();
        }
        gravou = t.Confirma();
    }
    if (!FechaArquivo(arquivo)) gravou = false;
    if (!gravou) {
        OperacaoNaoConcluida();
        return;
    }
    for (int i = 0; i < recusados; ++i) RegistroNaoGravado();
    if (gravados > 0)
        kvt::ui::MsgBox(QStringLiteral("Foram exportados para o disquete ") + QString::number(gravados) +
                            QStringLiteral(" registros!"),
                        kvt::ui::vbInformation, QStringLiteral("Processamento Concluído!"));
}

void importa_exporta_mapa_resumo::Importa()
{
    const QDate inicial = kvt::shell::DataDoCampo(msk_data_inicial), final_ = kvt::shell::DataDoCampo(msk_data_final);
    if (!QFileInfo(kvt::paths::toLocal(kArquivoMapaResumo)).isFile()) {
        OperacaoNaoConcluida();
        return;
    }
    const QString outraVersao = QStringLiteral("O arquivo ") + kArquivoMapaResumo +
                                QStringLiteral(" não é um arquivo do Mapa Resumo desta versão.");
    kvt::db::Recordset rs;
    {
        kvt::db::cConexao arquivo;
        if (!AbreArquivo(arquivo, kArquivoMapaResumo, true)) {
            NenhumImportado(outraVersao);
            return;
        }
        QStringList esperadas;
        for (const QString& c : ColunasArquivoMapaResumo()) esperadas << c.toLower();
        if (arquivo.columns(kTabela) != esperadas) {
            FechaArquivo(arquivo);
            NenhumImportado(outraVersao);
            return;
        }
        rs = arquivo.AbreRecordset(QStringLiteral("SELECT %1 FROM Mapa_Resumo WHERE Data >= ? AND Data <= ? "
                                                  "ORDER BY Empresa, Data, [ECF Numero], Numero")
                                       .arg(listaColunas()),
                                   {inicial, final_});
        FechaArquivo(arquivo);
    }
    if (rs.failed()) {
        NenhumImportado(outraVersao);
        return;
    }
    // Another company's sheets never land under this one, nor under a company not chosen here.
    for (int i = 0; i < rs.count(); ++i) {
        const int empresa = rs.at(i, QStringLiteral("Empresa")).toInt();
        if (empresa != gEmpresa) {
            NenhumImportado(QStringLiteral("O disquete contém registros da empresa ") + QString::number(empresa) +
                            QStringLiteral(", que não é a empresa atual."));
            return;
        }
    }
    // Every row is checked before anything is written: one the file's columns cannot hold, or
    // that no sheet could be, refuses the whole file.
    for (int i = 0; i < rs.count(); ++i) {
        if (!linhaValida(rs, i)) {
            NenhumImportado(outraVersao);
            return;
        }
    }

    cMapaResumo& m = mapa();
    int importados = 0;
    int recusados = 0;
    bool confirmou = false;
    {
        kvt::db::Transacao t(*gConexao);
        if (!t.aberta()) {
            OperacaoNaoConcluida();
            return;
        }
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            // The members the file does not carry start empty, not with an earlier sheet's values.
            m.Limpar();
            for (const auto& c : kColunas) m.setValor(QString::fromLatin1(c.coluna), rs.field(QString::fromLatin1(c.nome)));
            // A sheet refused is told and the others are still tried.
            kvt::db::Passo passo(*gConexao);
            if (m.Incluir()) ++importados;
            else ++recusados;
        }
        if (recusados == 0) confirmou = t.Confirma();
    }
    for (int i = 0; i < recusados; ++i) RegistroNaoGravado();
    if (recusados > 0) {
        NenhumImportado();
        return;
    }
    if (!confirmou) {
        OperacaoNaoConcluida();
        return;
    }
    if (importados > 0)
        kvt::ui::MsgBox(QStringLiteral("Foram importados do disquete ") + QString::number(importados) +
                            QStringLiteral(" registros."),
                        kvt::ui::vbInformation, QStringLiteral("Processamento Concluído!"));
}

void importa_exporta_mapa_resumo::cmd_sair_Click() { kvt::shell::EventWiring::of(this)->unloadMe(); }

void importa_exporta_mapa_resumo::Form_Unload(int&) { mapa_.reset(); }

}  // namespace kvt::fiscal
