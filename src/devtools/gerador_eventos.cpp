/*
 * Turns the control declarations of a form's designer source into VB.NET event handler text,
 * appended line by line to the caller's list. The steps share state and have an order:
 * SelecionaGroupBox sets groupBox_, CarregaObjetos uses it to fill objetos_, OrdenaObjetos gives
 * those entries their tab order, and GeraEventos then walks them. The first three each read the
 * form file again through regiaoDesigner; GeraEventos works from memory alone. Skipping
 * OrdenaObjetos leaves the load order, which changes the control each handler moves the focus to.
 */
#include "devtools/gerador_eventos.h"

#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "shell/kvt_dialogos.h"
#include "shell/kvt_rotinas_texto.h"
#include "shell/kvt_variaveis_globais.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace kvt::devtools {

namespace {

const QString Q = QStringLiteral("\"");

// A UTF-8 byte order mark selects UTF-8, and its three bytes are dropped so they don't end up in
// the first line; anything else is read as Windows-1252.
QString texto(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    return kvt::codec::fromWindows1252(bytes);
}

}  // namespace

QString GeradorEventos::ArquivoFormulario(const QString& nome)
{
    if (nome.contains(u'\\') || nome.contains(u'/') || nome.contains(QStringLiteral("..")) || nome.contains(u':'))
        return QString();
    return QStringLiteral("C:\\Varneto.Net\\KVT\\") + nome + QStringLiteral(".Vb");
}

// The line holding the marker text is itself left out. A file without that marker still returns
// true, with an empty list, so callers simply find nothing; without a closing line the region runs
// to the end of the file.
bool GeradorEventos::regiaoDesigner(QStringList& linhas) const
{
    linhas.clear();
    const QString local = kvt::paths::toLocal(arquivo_);
    QFile f(local);
    if (local.isEmpty() || !QFileInfo(local).isFile() || !f.open(QIODevice::ReadOnly)) {
        kvt::ui::MsgBox(QStringLiteral("O programa ") + arquivo_ + QStringLiteral(", não existe!"), kvt::ui::vbExclamation,
                        QStringLiteral("Erro de Verificação"));
        return false;
    }
    QString conteudo = texto(f.readAll());
    // The region's end is found by comparing the whole line, so a carriage return left at its end
    // would make that test fail.
    conteudo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    bool dentro = false;
    for (const QString& linha : conteudo.split(u'\n')) {
        if (!dentro) {
            if (linha.contains(QStringLiteral("Windows Form Designer"))) dentro = true;
            continue;
        }
        if (linha == u"#End Region") break;
        linhas << linha;
    }
    return true;
}

// The choice is cleared first, so refusing every box leaves groupBox_ empty and CarregaObjetos
// then loads nothing. The name is the word after WithEvents: "Friend WithEvents GroupBox1 As ..."
// offers GroupBox1.
bool GeradorEventos::SelecionaGroupBox()
{
    groupBox_.clear();
    QStringList linhas;
    if (!regiaoDesigner(linhas)) return false;
    for (const QString& linha : linhas) {
        if (!linha.contains(QStringLiteral("GroupBox"))) continue;
        if (!linha.contains(QStringLiteral("Public")) && !linha.contains(QStringLiteral("Private")) &&
            !linha.contains(QStringLiteral("Friend")))
            continue;
        const QStringList palavras = linha.split(u' ');
        for (int i = 0; i + 1 < palavras.size(); ++i) {
            if (palavras[i] != u"WithEvents") continue;
            const QString nome = palavras[i + 1];
            const int r = kvt::ui::MsgBox(nome + QStringLiteral("\nEste é o GroupBox desejado?"),
                                          kvt::ui::vbYesNo + kvt::ui::vbDefaultButton2 + kvt::ui::vbQuestion,
                                          QStringLiteral("GroupBox Encontrado!"));
            if (r == kvt::ui::vbYes) {
                groupBox_ = nome;
                return true;
            }
        }
    }
    return false;
}

bool GeradorEventos::CarregaObjetos()
{
    objetos_.clear();
    QStringList linhas;
    if (!regiaoDesigner(linhas)) return false;
    const QString marca = groupBox_ + QStringLiteral(".Controls.Add");
    for (const QString& linha : linhas) {
        // With no box chosen the mark would be just ".Controls.Add", which matches the controls of
        // any container.
        if (groupBox_.isEmpty() || !linha.contains(marca)) continue;
        const QStringList pedacos = linha.split(u'.');
        for (int i = 0; i + 1 < pedacos.size(); ++i) {
            // "Me.GroupBox1.Controls.Add(Me.txtNome)" splits at the dots into Me, GroupBox1,
            // Controls, "Add(Me" and "txtNome)"; the piece after "Add(Me" loses its closing
            // parenthesis and gives txtNome.
            if (pedacos[i] != u"Add(Me") continue;
            const QString objeto = pedacos[i + 1].trimmed();
            if (objeto.startsWith(QStringLiteral("txt")) || objeto.startsWith(QStringLiteral("cbo")))
                objetos_.push_back(ObjetoFormulario{objeto.left(objeto.size() - 1).left(60)});
            break;
        }
    }
    return !objetos_.empty();
}

// Comparing ordem as text gives numeric order because the values are zero-padded to four digits:
// "0009" sorts before "0010". The stable sort keeps equal indexes in load order, so repeated calls
// agree on what each position means.
std::vector<ObjetoFormulario> GeradorEventos::objetosOrdenados() const
{
    std::vector<ObjetoFormulario> o = objetos_;
    std::stable_sort(o.begin(), o.end(), [](const ObjetoFormulario& a, const ObjetoFormulario& b) { return a.ordem < b.ordem; });
    return o;
}

void GeradorEventos::OrdenaObjetos(QStringList& saida)
{
    QStringList linhas;
    if (!regiaoDesigner(linhas)) return;
    const QString marca = QStringLiteral(".TabIndex = ");
    for (const QString& linha : linhas) {
        if (!linha.contains(marca)) continue;
        const QStringList pedacos = linha.split(u'.');
        if (pedacos.size() < 2) continue;
        const QString nome = pedacos[1];
        const QString valor = linha.mid(linha.indexOf(QStringLiteral(" = ")) + 3).trimmed();
        // "Me.txtNome.TabIndex = 7" gives the name txtNome and the order "0007". Controls outside
        // the chosen box match no entry and are passed over.
        for (ObjetoFormulario& o : objetos_)
            if (o.nome == nome) o.ordem = QStringLiteral("%1").arg(valor.toInt(), 4, 10, QLatin1Char('0')).right(4);
    }
    saida << QStringLiteral("  ") << QStringLiteral("Relação dos Objetos Ordenados") << QStringLiteral("  ");
    for (const ObjetoFormulario& o : objetosOrdenados()) saida << o.nome + QStringLiteral("    ") + o.ordem;
}

// With three objects, index 1 gives the third name, while index 2 reaches the end and gives btnOK.
QString GeradorEventos::BuscaProximoObjeto(int indice) const
{
    const auto o = objetosOrdenados();
    if (indice + 1 >= int(o.size())) return QStringLiteral("btnOK");
    return o[size_t(indice) + 1].nome;
}

void GeradorEventos::GeraEventos(QStringList& saida)
{
    saida << QStringLiteral("  ") << QStringLiteral("  ");
    const auto o = objetosOrdenados();
    for (int i = 0; i < int(o.size()); ++i) {
        // The dialog takes its request from the global gString, with fields parted by "|@|": a
        // title, the count 5, then five number and caption pairs. The captions must stay identical
        // to the strings GeraEventosObjeto compares.
        gString = QStringLiteral("Nome do Campo:") + o[size_t(i)].nome + QStringLiteral("|@|") + QStringLiteral("5|@|") +
                  QStringLiteral("1|@|Caixa de Selecao|@|") + QStringLiteral("2|@|Caixa de Texto (String)|@|") +
                  QStringLiteral("3|@|Caixa de Texto (Inteiro)|@|") + QStringLiteral("4|@|Caixa de Texto (Valor)|@|") +
                  QStringLiteral("5|@|Caixa de Texto (Data)|@|");
        {
            kvt::shell::opcaoGeral escolha;
            kvt::ui::ShowModal(&escolha);
        }
        // The answer comes back in the same global, so it has to be taken before the clear.
        const QString tipo = RetiraGString(2);
        gString.clear();
        GeraEventosObjeto(saida, i, tipo);
    }
    saida << QStringLiteral("fim");
}

// The index is a position in the sorted list and must lie inside it, as no bounds are checked
// here. A kind matching none of the four text captions, such as "Caixa de Selecao", gets an empty
// Enter handler, a KeyPress that only moves the focus, and no Leave.
void GeradorEventos::GeraEventosObjeto(QStringList& saida, int indice, const QString& tipo) const
{
    const QString o = objetosOrdenados()[size_t(indice)].nome;
    const QString proximo = BuscaProximoObjeto(indice);
    const bool texto = tipo == u"Caixa de Texto (String)";
    const bool inteiro = tipo == u"Caixa de Texto (Inteiro)";
    const bool valor = tipo == u"Caixa de Texto (Valor)";
    const bool data = tipo == u"Caixa de Texto (Data)";

    saida << QStringLiteral("    Private Sub ") + o + QStringLiteral("_Enter(ByVal sender As Object, ByVal e As System.EventArgs) Handles ") + o +
                 QStringLiteral(".Enter");
    if (texto || inteiro || valor) saida << QStringLiteral("        ") + o + QStringLiteral(".SelectAll()");
    // Dates are edited without their mask: Enter strips it and selects the first four characters,
    // and the Leave handler written below puts it back.
    if (data)
        saida << QStringLiteral("        ") + o + QStringLiteral(".Text = fDesmascaraData(") + o + QStringLiteral(".Text)")
              << QStringLiteral("        ") + o + QStringLiteral(".SelectionStart = 0")
              << QStringLiteral("        ") + o + QStringLiteral(".SelectionLength = 4");
    saida << QStringLiteral("    End Sub");

    // In the generated handler, the Enter key (13) becomes 0 and moves the focus on. The test for
    // 0 is written after the validation calls, so one place marks the key as handled.
    saida << QStringLiteral("    Private Sub ") + o +
                 QStringLiteral("_KeyPress(ByVal sender As System.Object, ByVal e As System.Windows.Forms.KeyPressEventArgs) Handles ") + o +
                 QStringLiteral(".KeyPress")
          << QStringLiteral("        Dim KeyAscii As Short = Asc(e.KeyChar)") << QStringLiteral("        If KeyAscii = 13 Then")
          << QStringLiteral("            KeyAscii = 0") << QStringLiteral("            ") + proximo + QStringLiteral(".Focus()")
          << QStringLiteral("        End If");
    if (valor) saida << QStringLiteral("        Call ValidaValor(KeyAscii)");
    if (inteiro || data) saida << QStringLiteral("        Call ValidaInteiro(KeyAscii)");
    saida << QStringLiteral("        If KeyAscii = 0 Then") << QStringLiteral("            e.Handled = True")
          << QStringLiteral("        End If") << QStringLiteral("    End Sub");

    if (valor || data) {
        saida << QStringLiteral("    Private Sub ") + o + QStringLiteral("Leave(ByVal sender As System.Object, ByVal e As System.EventArgs) Handles ") + o +
                     QStringLiteral(".Leave");
        // The generated test for blank text keeps FormatNumber from receiving an empty string,
        // which it cannot convert. Q twice writes the empty VB literal.
        if (valor)
            saida << QStringLiteral("        If ") + o + QStringLiteral(".Text.Trim <> ") + Q + Q + QStringLiteral(" Then")
                  << QStringLiteral("            ") + o + QStringLiteral(".Text = FormatNumber(") + o + QStringLiteral(".Text, 2)")
                  << QStringLiteral("        End If");
        else
            saida << QStringLiteral("        ") + o + QStringLiteral(".Text = fMascaraData(") + o + QStringLiteral(".Text)");
        saida << QStringLiteral("    End Sub");
    }
}

}  // namespace kvt::devtools
